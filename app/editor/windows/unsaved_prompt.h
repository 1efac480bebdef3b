// The unsaved-changes prompt, asked before a close, an open or a new document.
#pragma once

#include <cstdint>

namespace vantrelo {

struct UnsavedPromptState {
    // What the prompt guards: the answer decides what happens after the save.
    enum class Purpose : std::uint8_t { Close, Open, New };
    bool show_unsaved_prompt = false;
    Purpose purpose = Purpose::Close;
    // Closing the window no longer asks about unsaved changes.
    bool allow_close = false;
};

struct EditorApp;
namespace platform {
class Frame;
}
void unsaved_prompt_ui(EditorApp& app, platform::Frame& frame);

}  // namespace vantrelo
