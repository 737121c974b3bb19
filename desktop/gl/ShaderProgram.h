#pragma once
#include "desktop/gl/GlApi.h"

#include <string>
#include <string_view>
#include <unordered_map>

// A linked vertex + fragment program with cached uniform locations. Move-only; deletes its GL name.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ~ShaderProgram();

    /// Compiles and links; on failure returns false and leaves the compiler's log in `error`.
    [[nodiscard]] bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);

    void Use() const { glUseProgram(program_); }
    [[nodiscard]] GLuint id() const { return program_; }
    /// -1 when the program has no such active uniform (GL ignores writes to -1).
    GLint Uniform(const char* name);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};
