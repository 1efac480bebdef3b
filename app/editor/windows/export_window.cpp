// The export window's content: format and resolution, the export button, the
// progress of a running job and the outcome of the last one.
#include "editor/windows/export_window.h"

#include <fmt/core.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <string>

#include "editor/editor_app.h"
#include "editor/jobs/export_job.h"
#include "editor/layout_probe.h"
#include "editor/look/filled_button.h"
#include "editor/windows/dialog_parts.h"
#include "editor/windows/label_id.h"
#include "editor/windows/spinner.h"

namespace vantrelo {

namespace {

// Serves twice: as the width the window's content is held open to, and as the distance after which
// coloured messages wrap.
constexpr float kMinContentWidth = 410.0f;
constexpr float kPathFontSize = 11.5f;
constexpr RgbaColor kWhite{255, 255, 255, 255};

void gap(float height) {
    ImGui::Dummy(ImVec2(0.0f, height));
}

void coloured_text(const std::string& text, RgbaColor colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_imvec4(colour));
    // The wrap position is measured from the window's left edge, not from the text, hence the
    // added cursor position.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kMinContentWidth);
    // Passed as a plain range and not as a format string, so a percent sign in an error message
    // prints as it is.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

// A label at a size the atlas has not baked: the small face drawn scaled.
void small_text(const EditorApp& app, const std::string& text, RgbaColor colour) {
    // Without a small face the current font is drawn at the same size.
    ImFont* font = app.fonts.small ? app.fonts.small : ImGui::GetFont();
    const char* begin = text.data();
    const char* end = begin + text.size();
    const ImVec2 size = font->CalcTextSizeA(kPathFontSize, FLT_MAX, 0.0f, begin, end);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // Text painted through the draw list takes no room in the layout, so its size is reserved
    // here. The origin has to be read before this call moves the cursor.
    ImGui::Dummy(size);
    ImGui::GetWindowDrawList()->AddText(font, kPathFontSize, origin, to_imu32(colour), begin, end);
    // Copied with the rest of the window's text when the toolkit logs it.
    ImGui::LogRenderedText(&origin, begin, end);
}

void format_row(EditorApp& app, bool chinese) {
    // A reference into the window's state: both radio buttons edit this one flag, so exactly one
    // of the formats is in force and a click takes effect at once.
    bool& as_pdf = app.export_window.export_as_pdf;
    const std::string label(tr(chinese, LabelPair{"Format:", "导出格式:"}));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label.c_str());
    ImGui::SameLine();
    if (ImGui::RadioButton(label_with_id(chinese, {"Multi-Page PDF", "多页 PDF"}, "format_pdf").c_str(),
                           as_pdf))
        as_pdf = true;
    probe_item("export.format_pdf");
    ImGui::SameLine();
    if (ImGui::RadioButton(label_with_id(chinese, {"PNG Image(s)", "高清 PNG 图片"}, "format_png").c_str(),
                           !as_pdf))
        as_pdf = false;
    probe_item("export.format_png");
}

void resolution_row(EditorApp& app, bool chinese) {
    struct Choice {
        LabelPair label;
        const char* id;
        const char* probe;
        std::uint32_t dpi;
    };
    // The state keeps the resolution itself and not an index into this table. A stored value that
    // matches no row, such as 200, would leave all the buttons unselected until one is clicked.
    static constexpr Choice kChoices[] = {
        {{"96 DPI", "96 DPI"}, "dpi_96", "export.dpi_96", 96},
        {{"150 DPI", "150 DPI"}, "dpi_150", "export.dpi_150", 150},
        {{"300 DPI (Print)", "300 DPI（印刷级）"}, "dpi_300", "export.dpi_300", 300},
    };
    std::uint32_t& dpi = app.export_window.export_dpi;
    const std::string label(tr(chinese, LabelPair{"Resolution:", "清晰度:"}));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label.c_str());
    for (const Choice& choice : kChoices) {
        ImGui::SameLine();
        if (ImGui::RadioButton(label_with_id(chinese, choice.label, choice.id).c_str(), dpi == choice.dpi))
            dpi = choice.dpi;
        probe_item(choice.probe);
    }
}

void progress_row(const EditorApp& app, bool chinese) {
    spinner(7.0f, 2.0f, to_imu32(app.appearance.palette.accent));
    ImGui::SameLine();
    const std::string label(
        tr(chinese, LabelPair{"Rendering pages in background...", "正在后台渲染高分辨率页面，请稍候..."}));
    ImGui::TextUnformatted(label.c_str());
    probe_item("export.progress");
}

void summary_rows(EditorApp& app, bool chinese, const ExportSummary& summary) {
    const ThemePalette& palette = app.appearance.palette;
    coloured_text(fmt::format("{}: {} ({} DPI)", tr(chinese, LabelPair{"Exported pages", "已导出页数"}),
                              summary.page_count, summary.dpi),
                  palette.success);
    probe_item("export.summary");
    // A summary without files ends after the page count; taking the front of an empty list below
    // would be undefined.
    if (summary.files.empty()) return;
    // An export may list several files, but the path shown and both buttons concern the first
    // alone.
    const std::filesystem::path& first = summary.files.front();
    small_text(app, first.string(), palette.weak_text);
    probe_item("export.path");
    // What the launcher says is not ours to report.
    if (ImGui::Button(label_with_id(chinese, {"Open File", "打开文件"}, "open_file").c_str()))
        (void)app.host.open_with_system(first);
    probe_item("export.open_file");
    // A bare file name such as "out.pdf" has no parent path, so there is no folder to open and the
    // button is left out.
    if (first.has_parent_path()) {
        ImGui::SameLine();
        if (ImGui::Button(
                label_with_id(chinese, {"Show in Folder", "打开所在文件夹"}, "show_in_folder").c_str()))
            (void)app.host.open_with_system(first.parent_path());
        probe_item("export.show_in_folder");
    }
}

void outcome_rows(EditorApp& app, bool chinese) {
    const std::optional<ExportMessage>& outcome = app.export_window.export_outcome;
    // Two layers are unpacked here. The optional says whether there is an outcome at all and must
    // be filled before this is called, as the dereference does not check. The value inside is
    // either a summary, reached by the second dereference, or an error text.
    if (*outcome) {
        summary_rows(app, chinese, **outcome);
    } else {
        coloured_text(outcome->error(), app.appearance.palette.danger);
        probe_item("export.error");
    }
}

}  // namespace

void export_window_ui(EditorApp& app) {
    const bool chinese = app.shell.labels_chinese;
    // An item with no height that keeps the content at least this wide, so short rows do not
    // narrow an automatically sized window.
    ImGui::Dummy(ImVec2(kMinContentWidth, 0.0f));
    format_row(app, chinese);
    resolution_row(app, chinese);
    gap(8.0f);
    // Progress and outcome are tested separately: if a job runs while an earlier outcome is still
    // stored, both are shown, the progress first.
    if (app.export_job.export_running) {
        gap(8.0f);
        progress_row(app, chinese);
    }
    if (app.export_window.export_outcome) {
        gap(8.0f);
        outcome_rows(app, chinese);
    }
    gap(10.0f);

    // Read once, so the disabled look of the button and the check at the end go by the same value.
    const bool running = app.export_job.export_running;
    // Begun and ended even when nothing is disabled, because the toolkit needs the calls in pairs.
    // The close button comes after the end and stays usable during a job.
    ImGui::BeginDisabled(running);
    const bool start = filled_button(
        label_with_id(chinese, {"Choose Output & Export", "选择保存路径并导出"}, "export").c_str(),
        app.appearance.palette.accent, kWhite);
    probe_item("export.start");
    ImGui::EndDisabled();
    ImGui::SameLine();
    // Closing leaves a running job alone; its result still arrives.
    if (ImGui::Button(label_with_id(chinese, {"Close", "关闭"}, "close").c_str()))
        app.export_window.show_export_window = false;
    probe_item("export.close");
    // The click is acted on only after all rows are submitted, so starting a job cannot change the
    // state halfway through drawing this frame. The test for a running job keeps a second one from
    // being started from here.
    if (start && !running) start_export_job(app);
}

}  // namespace vantrelo
