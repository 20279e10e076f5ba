#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// What the fuzz targets share: a scratch folder that lives for the run.
namespace FuzzSupport {

// A fresh folder under the temp folder, removed at exit.
const std::filesystem::path& Scratch();
// Writes `text` to Scratch()/relative, making its folders.
void Write(const std::string& relative, std::string_view text);
// The game's logs would drown the fuzzer's output.
void Quiet();

}  // namespace FuzzSupport
