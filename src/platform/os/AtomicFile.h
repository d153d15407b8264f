#pragma once
// Replaces a file so that readers and crashes see either the old content or the whole new one, never
// a truncated file: a private temporary file in the same folder, flushed to disk, then renamed.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace os {

// The new file has mode 0600. Any failure (folder missing or not writable, disk full, rename refused)
// raises std::filesystem::filesystem_error naming the path; the old file is then left as it was and
// no temporary file remains.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> content);
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

} // namespace os
