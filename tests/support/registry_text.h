#pragma once
// Registry entries that tests make for the shell: document classes and URL
// schemes with the programs that open them.

#include <windows.h>

#include <string>

namespace test_support {

// Writes the text `value` as the value `name` (null: the key's default
// value) of the key `path` below `root`, making the key when it is missing.
bool SetRegistryText(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& value);

}  // namespace test_support
