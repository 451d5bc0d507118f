// A fresh folder under the system's temporary folder, removed with all it holds afterwards.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace huesway::test {

// The names of the files in a folder, in the order the file system lists them; the folder's
// path is taken as it is, so a \\?\ path reaches folders past MAX_PATH.
std::vector<std::u16string> FileNamesIn(const std::u16string& folder);

class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::u16string& Path() const { return path_; }
  std::u16string operator/(const std::u16string& name) const { return path_ + u"\\" + name; }
  // The names of the files in the folder, in the order the file system lists them.
  std::vector<std::u16string> Files() const;

  // A file's bytes, or nothing when it cannot be read.
  static std::optional<std::string> Read(const std::u16string& file);
  static void Write(const std::u16string& file, const std::string& bytes);

 private:
  std::u16string path_;
};

}  // namespace huesway::test
