#include "editor/harness.h"

#include <imgui_internal.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "editor/textures/texture_caches.h"
#include "platform/keys.h"

namespace vantrelo::testing {

HeadlessEditor::HeadlessEditor(std::optional<std::filesystem::path> smoke_dir, ImVec2 display) {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = display;
    // The key table as the GLFW backend sets it up.
    const std::pair<ImGuiKey_, int> keys[] = {
        {ImGuiKey_Tab, GLFW_KEY_TAB},
        {ImGuiKey_LeftArrow, GLFW_KEY_LEFT},
        {ImGuiKey_RightArrow, GLFW_KEY_RIGHT},
        {ImGuiKey_UpArrow, GLFW_KEY_UP},
        {ImGuiKey_DownArrow, GLFW_KEY_DOWN},
        {ImGuiKey_PageUp, GLFW_KEY_PAGE_UP},
        {ImGuiKey_PageDown, GLFW_KEY_PAGE_DOWN},
        {ImGuiKey_Home, GLFW_KEY_HOME},
        {ImGuiKey_End, GLFW_KEY_END},
        {ImGuiKey_Insert, GLFW_KEY_INSERT},
        {ImGuiKey_Delete, GLFW_KEY_DELETE},
        {ImGuiKey_Backspace, GLFW_KEY_BACKSPACE},
        {ImGuiKey_Space, GLFW_KEY_SPACE},
        {ImGuiKey_Enter, GLFW_KEY_ENTER},
        {ImGuiKey_Escape, GLFW_KEY_ESCAPE},
        {ImGuiKey_KeyPadEnter, GLFW_KEY_KP_ENTER},
        {ImGuiKey_A, GLFW_KEY_A},
        {ImGuiKey_C, GLFW_KEY_C},
        {ImGuiKey_V, GLFW_KEY_V},
        {ImGuiKey_X, GLFW_KEY_X},
        {ImGuiKey_Y, GLFW_KEY_Y},
        {ImGuiKey_Z, GLFW_KEY_Z},
    };
    for (const auto& [imgui_key, glfw_key] : keys) io.KeyMap[imgui_key] = glfw_key;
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

bool HeadlessEditor::settle_pictures() {
    for (int i = 0; i < 200; ++i) {
        frame();
        if (!texture_work_pending(app().caches)) {
            frame();
            if (!texture_work_pending(app().caches)) return true;
        }
        app().caches.renders.wait_idle();
    }
    return false;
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

platform::FrameInput HeadlessEditor::key_input(platform::Key key, platform::Modifiers modifiers) {
    platform::FrameInput input;
    platform::KeyEvent event;
    event.key = key;
    event.modifiers = modifiers;
    event.toolkit_key = platform::glfw_from_key(key);
    input.keys.push_back(event);
    return input;
}

void HeadlessEditor::set_toolkit_key(int glfw_key, bool down) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[glfw_key] = down;
    io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL];
    io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT];
}

platform::Frame HeadlessEditor::press_key(platform::Key key, platform::Modifiers modifiers) {
    const int code = platform::glfw_from_key(key);
    if (modifiers.ctrl) set_toolkit_key(GLFW_KEY_LEFT_CONTROL, true);
    if (modifiers.shift) set_toolkit_key(GLFW_KEY_LEFT_SHIFT, true);
    set_toolkit_key(code, true);
    platform::Frame result = frame(key_input(key, modifiers));
    set_toolkit_key(code, false);
    set_toolkit_key(GLFW_KEY_LEFT_CONTROL, false);
    set_toolkit_key(GLFW_KEY_LEFT_SHIFT, false);
    frame();
    return result;
}

}  // namespace vantrelo::testing
