// The unsaved-changes prompt: a question and three buttons. It guards a close,
// an open or a new document; the first button saves, then goes on with what it
// guards only when the save was written.
#include "editor/windows/unsaved_prompt.h"

#include <imgui.h>

#include <algorithm>

#include "editor/document/commands.h"
#include "editor/editor_app.h"
#include "editor/layout_probe.h"
#include "editor/look/filled_button.h"
#include "editor/windows/label_id.h"

namespace vantrelo {

namespace {

struct PromptTexts {
    LabelPair question;
    LabelPair save_and_go_on;
    LabelPair dont_save;
};

PromptTexts texts_for(UnsavedPromptState::Purpose purpose) {
    switch (purpose) {
        case UnsavedPromptState::Purpose::Open:
            return {{"Do you want to save your comic project before opening another?",
                     "打开其他项目前是否保存当前漫画项目？"},
                    {"Save & Open", "保存并打开"},
                    {"Don't Save", "不保存"}};
        case UnsavedPromptState::Purpose::New:
            return {{"Do you want to save your comic project before starting a new one?",
                     "新建前是否保存当前漫画项目？"},
                    {"Save & New", "保存并新建"},
                    {"Don't Save", "不保存"}};
        case UnsavedPromptState::Purpose::Close:
            break;
    }
    return {{"Do you want to save your comic project before closing?", "关闭前是否保存当前漫画项目？"},
            {"Save & Close", "保存并退出"},
            {"Don't Save", "不保存直接退出"}};
}

// What the prompt guarded, once the user let it go on.
void go_on(EditorApp& app, platform::Frame& frame) {
    switch (app.prompt.purpose) {
        case UnsavedPromptState::Purpose::Close:
            app.prompt.allow_close = true;
            frame.close();
            return;
        case UnsavedPromptState::Purpose::Open:
            app.prompt.show_unsaved_prompt = false;
            open_project(app, app.host);
            return;
        case UnsavedPromptState::Purpose::New:
            app.prompt.show_unsaved_prompt = false;
            new_project(app);
            return;
    }
}

}  // namespace

void unsaved_prompt_ui(EditorApp& app, platform::Frame& frame) {
    const bool chinese = app.shell.labels_chinese;
    const PromptTexts texts = texts_for(app.prompt.purpose);
    ImGui::Dummy(ImVec2(340.0f, 0.0f));
    ImGui::TextUnformatted(tr(chinese, texts.question).data(),
                           tr(chinese, texts.question).data() + tr(chinese, texts.question).size());
    ImGui::Dummy(ImVec2(0.0f, 12.0f));

    const ThemePalette& palette = app.appearance.palette;
    const bool save = filled_button(label_with_id(chinese, texts.save_and_go_on, "save").c_str(),
                                    palette.accent, RgbaColor{255, 255, 255, 255});
    probe_item("prompt.save");
    ImGui::SameLine();
    const bool dont_save = ImGui::Button(label_with_id(chinese, texts.dont_save, "dont_save").c_str());
    probe_item("prompt.dont_save");
    ImGui::SameLine();
    const bool cancel = ImGui::Button(label_with_id(chinese, {"Cancel", "取消"}, "cancel").c_str());
    probe_item("prompt.cancel");

    if (save) {
        // A cancelled or failed save keeps the prompt open; the status line tells why.
        if (save_project(app, app.host, false)) go_on(app, frame);
    } else if (dont_save) {
        go_on(app, frame);
    } else if (cancel) {
        app.prompt.show_unsaved_prompt = false;
    }
}

}  // namespace vantrelo
