/*
 * Creates OpenGL textures and postpones their deletion. A destroyed or overwritten texture puts
 * its name in a shared, locked list, which is emptied after rendering. Dropping a texture
 * therefore needs no GL context, while uploading and emptying the list need it current.
 */
#include "platform/texture.h"

#include <GL/gl.h>

#include <mutex>
#include <utility>
#include <vector>

namespace vantrelo::platform {

namespace {

// Textures dropped while a frame is built; deleted after it has been drawn.
std::mutex released_mutex;
std::vector<GLuint> released_names;

void release(GLuint name) {
    // 0 marks an empty or moved-from texture, which owns nothing.
    if (name == 0) return;
    std::lock_guard lock(released_mutex);
    released_names.push_back(name);
}

}  // namespace

void delete_released_textures() {
    std::vector<GLuint> names;
    {
        std::lock_guard lock(released_mutex);
        // Taking the whole list under the lock keeps the GL call outside it.
        names.swap(released_names);
    }
    if (!names.empty()) glDeleteTextures(GLsizei(names.size()), names.data());
}

std::expected<Texture, std::string> Texture::upload(const RgbaImage& image) {
    if (image.width == 0 || image.height == 0) return std::unexpected("empty image");
    // Widened before multiplying, so large sides do not wrap in 32 bits.
    if (image.pixels.size() < std::size_t(image.width) * image.height * 4) {
        return std::unexpected("image pixels shorter than its size");
    }
    GLint max_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    if (max_side > 0 && (image.width > std::uint32_t(max_side) || image.height > std::uint32_t(max_side))) {
        return std::unexpected("image larger than the largest texture");
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return std::unexpected("cannot create a texture");
    // The caller's binding is remembered and put back below, on success and on failure.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Level 0 is the only one supplied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Rows are packed. With an alignment of 8 left set elsewhere, a 3-pixel row of 12 bytes would
    // be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(image.width), GLsizei(image.height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    const GLenum error = glGetError();
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    if (error != GL_NO_ERROR) {
        // Deleted at once, since no draw data can refer to it yet.
        glDeleteTextures(1, &name);
        return std::unexpected("cannot upload the texture");
    }
    Texture texture;
    texture.name_ = name;
    texture.width_ = image.width;
    texture.height_ = image.height;
    return texture;
}

// The source is left with name 0, so its destructor releases nothing and the texture has one
// owner.
Texture::Texture(Texture&& other) noexcept
    : name_(std::exchange(other.name_, 0)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this != &other) {
        // The old texture is queued, not deleted, as the current frame may still draw it. The
        // self-check keeps a self-move from releasing a live name.
        release(name_);
        name_ = std::exchange(other.name_, 0);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

Texture::~Texture() {
    release(name_);
}

}  // namespace vantrelo::platform
