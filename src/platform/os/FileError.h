#pragma once
// The one form of the layer's file-system failures: std::filesystem::filesystem_error naming what
// was being done, the path and the errno value.

#include <filesystem>
#include <system_error>

namespace os {

[[noreturn]] inline void ThrowFileError(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

} // namespace os
