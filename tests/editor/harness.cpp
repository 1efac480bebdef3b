#include "editor/harness.h"

#include <imgui_internal.h>

namespace vantrelo::testing {

HeadlessEditor::HeadlessEditor(std::optional<std::filesystem::path> smoke_dir, ImVec2 display) {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = display;
    app_ = editor_app_new(context_, host_, std::move(smoke_dir));
    // The atlas a renderer backend would upload; built here on the CPU.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
}

HeadlessEditor::~HeadlessEditor() {
    ImGui::SetCurrentContext(context_);
    app_.reset();
    ImGui::DestroyContext(context_);
}

platform::Frame HeadlessEditor::frame(platform::FrameInput input) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60.0f;
    platform::Frame frame(std::move(input), context_);
    ImGui::NewFrame();
    update(*app_, frame);
    ImGui::Render();
    return frame;
}

void HeadlessEditor::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

std::string HeadlessEditor::content_text(const std::function<void()>& content) {
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    // The toolkit ends logging with the window it started in, so it starts inside.
    ImGui::Begin("###content_text", nullptr, ImGuiWindowFlags_NoSavedSettings);
    // Depth 0: logging must not open tree nodes the user left closed.
    ImGui::LogToBuffer(0);
    content();
    std::string text(context_->LogBuffer.c_str());
    ImGui::LogFinish();
    ImGui::End();
    ImGui::Render();
    return text;
}

std::optional<HeadlessEditor::WindowRect> HeadlessEditor::window_rect(const char* name) {
    ImGui::SetCurrentContext(context_);
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    if (!window || !window->Active) return std::nullopt;
    return WindowRect{window->Pos, ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y)};
}

void HeadlessEditor::move_mouse(ImVec2 position) {
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().MousePos = position;
}

void HeadlessEditor::press_mouse(int button) {
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().MouseDown[button] = true;
}

void HeadlessEditor::release_mouse(int button) {
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().MouseDown[button] = false;
}

void HeadlessEditor::click(ImVec2 position, int button) {
    move_mouse(position);
    frame();
    press_mouse(button);
    frame();
    release_mouse(button);
    frame();
}

void HeadlessEditor::type_text(const char* utf8) {
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().AddInputCharactersUTF8(utf8);
}

}  // namespace vantrelo::testing
