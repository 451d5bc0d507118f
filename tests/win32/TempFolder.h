// A fresh folder under the system's temporary folder, removed with its files afterwards.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace huesway::test {

// The names of the files in a folder, in the order the file system lists them; the folder's
// path is taken as it is, so a \\?\ path reaches folders past MAX_PATH.
std::vector<std::wstring> FileNamesIn(const std::wstring& folder);

class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::wstring& Path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }
  // The path of `name` in the folder as the program's commands take it.
  std::u16string U16(const std::wstring& name) const;
  // The names of the files in the folder, in the order the file system lists them.
  std::vector<std::wstring> Files() const;

  // A file's bytes, or nothing when it cannot be read.
  static std::optional<std::string> Read(const std::wstring& file);
  static void Write(const std::wstring& file, const std::string& bytes);

 private:
  std::wstring path_;
};

}  // namespace huesway::test
