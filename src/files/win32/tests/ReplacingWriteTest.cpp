// Saving over protected files, through symbolic links and into folders longer than MAX_PATH.
#include "FadeCommands.h"
#include "FileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Handles.h"
#include "MessageOf.h"
#include "Strings.h"
#include "TempFolder.h"
#include "Text.h"

namespace huesway::win {
namespace {

using test::FileNamesIn;
using test::MessageOf;
using test::Narrow;
using test::TempFolder;

constexpr char kOldRecord[] = "1,1,1,1,1,1,1,1,1\r\n";

DWORD Attributes(const std::u16string& path) { return GetFileAttributesW(WidePtr(path)); }

// Under Wine a symbolic link is a Unix one, made with ln on the Linux side and invisible to
// the Win32 calls; on Windows it is made with CreateSymbolicLinkW. Empty when made, else why not.
using UnixNameOf = char*(__cdecl*)(const wchar_t*);

UnixNameOf WineUnixNames() {
  return reinterpret_cast<UnixNameOf>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

std::string UnixName(UnixNameOf unixNameOf, const std::u16string& path) {
  char* name = unixNameOf(WidePtr(path));
  if (!name) return {};
  std::string result(name);
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Starts a Linux program under Wine, which runs Unix executables named by their Unix path. Wine
// gives back no handles for such a process: the fields hold whatever the stack held (the process
// id a status code), and closing them would close any handle of this process that happens to have
// that value, its desktop's among them, after which no new thread could show a window. So they are
// left alone, and the caller waits for the program's effect instead.
bool StartUnix(const std::u16string& commandLine) {
  std::u16string line = commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  return CreateProcessW(nullptr, WidePtr(line), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process) != FALSE;
}

std::u16string Quoted(const std::string& text) {
  return u"\"" + std::u16string(text.begin(), text.end()) + u"\"";
}

// Makes link point at target, which is a path relative to the link's folder when relative.
std::string MakeSymbolicLink(const std::u16string& link, const std::u16string& target, bool relative) {
  if (const UnixNameOf unixNameOf = WineUnixNames()) {
    const std::string linkName = UnixName(unixNameOf, link);
    const std::string targetName =
        relative ? std::string(target.begin(), target.end()) : UnixName(unixNameOf, target);
    if (linkName.empty() || targetName.empty()) return "no Unix name";
    if (!StartUnix(u"/bin/ln -s " + Quoted(targetName) + u" " + Quoted(linkName))) return "ln did not start";
    // A generous deadline that only keeps a broken run from hanging.
    for (int wait = 0; wait < 1000 && Attributes(link) == INVALID_FILE_ATTRIBUTES; ++wait) Sleep(10);
    return Attributes(link) == INVALID_FILE_ATTRIBUTES ? "ln made no link" : "";
  }
  if (!CreateSymbolicLinkW(WidePtr(link), WidePtr(target), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    return "CreateSymbolicLinkW failed with " + std::to_string(GetLastError());
  }
  return "";
}

// True when path is still a link to target: a change made to the target shows through it.
bool StillLinks(const std::u16string& link, const std::u16string& target) {
  const std::string before = TempFolder::Read(target).value_or("");
  TempFolder::Write(target, "changed behind the link");
  const bool linked = TempFolder::Read(link) == "changed behind the link";
  TempFolder::Write(target, before);
  return linked;
}

// ---------------------------------------------------------------------------------------------
// Read-only targets.

TEST(SaveOverReadOnlyFile, IsRefusedWithThePathAndNothingChangesOnDisk) {
  struct Case {
    const char* what;
    bool throughLink;
  };
  for (const Case& c : {Case{"the file itself", false}, Case{"a link to it", true}}) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::u16string file = dir / u"kept.hsw";
    TempFolder::Write(file, kOldRecord);
    std::u16string named = file;
    if (c.throughLink) {
      named = dir / u"link.hsw";
      const std::string made = MakeSymbolicLink(named, u"kept.hsw", true);
      ASSERT_EQ(made, "");
    }
    ASSERT_TRUE(SetFileAttributesW(WidePtr(file), FILE_ATTRIBUTE_READONLY));
    const DWORD attributesBefore = Attributes(file);
    ASSERT_NE(attributesBefore & FILE_ATTRIBUTE_READONLY, 0u);
    const std::vector<std::u16string> filesBefore = dir.Files();

    bool saved = true;
    const std::u16string text =
        MessageOf(u"Save Fade", [&] { saved = SaveFadeTo(nullptr, named, kPresets[0].settings); });
    EXPECT_FALSE(saved);
    EXPECT_NE(text.find(named), std::u16string::npos) << Narrow(text);
    EXPECT_NE(text.find(u"read-only"), std::u16string::npos) << Narrow(text);

    EXPECT_EQ(TempFolder::Read(file), kOldRecord);
    EXPECT_EQ(Attributes(file), attributesBefore);
    EXPECT_EQ(dir.Files(), filesBefore) << "a temporary file was left behind";
    SetFileAttributesW(WidePtr(file), FILE_ATTRIBUTE_NORMAL);
    if (c.throughLink) {
      EXPECT_TRUE(StillLinks(named, file));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Attributes of the replaced file.

TEST(WriteFileReplacing, TheSavedFileKeepsTheTargetsAttributesAndNeverTheTemporaryOnes) {
  struct Case {
    const char* what;
    bool exists;
    DWORD before;
    bool hiddenAfter;
  };
  const std::vector<Case> cases{
      {"a new file", false, 0, false},
      {"a plain file", true, FILE_ATTRIBUTE_ARCHIVE, false},
      {"a hidden file", true, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::u16string file = dir / u"fade.hsw";
    if (c.exists) {
      TempFolder::Write(file, kOldRecord);
      ASSERT_TRUE(SetFileAttributesW(WidePtr(file), c.before));
    }
    ASSERT_EQ(WriteFileReplacing(file, "2\r\n").error, std::nullopt);
    EXPECT_EQ(TempFolder::Read(file), "2\r\n");
    const DWORD after = Attributes(file);
    EXPECT_EQ((after & FILE_ATTRIBUTE_HIDDEN) != 0, c.hiddenAfter) << std::hex << after;
    EXPECT_EQ(after & FILE_ATTRIBUTE_READONLY, 0u) << std::hex << after;
    EXPECT_EQ(dir.Files(), std::vector<std::u16string>{u"fade.hsw"});
    SetFileAttributesW(WidePtr(file), FILE_ATTRIBUTE_NORMAL);
  }
}

// ---------------------------------------------------------------------------------------------
// Symbolic links.

TEST(WriteFileReplacing, ThroughASymbolicLinkReplacesTheFileItPointsAtAndKeepsTheLink) {
  struct Case {
    const char* what;
    bool otherFolder;   // the target lies in a folder of its own
    bool relative;      // the link names its target relative to the link's folder
    bool throughUnixZ;  // the save names the link by the folder's Unix path on drive Z:
  };
  const std::vector<Case> cases{
      {"relative link beside its target", false, true, false},
      {"absolute link into another folder", true, false, false},
      {"link named through drive Z:", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder links;
    TempFolder targets;
    const TempFolder& targetFolder = c.otherFolder ? targets : links;
    const std::u16string target = targetFolder / u"real.hsw";
    TempFolder::Write(target, kOldRecord);
    const std::u16string link = links / u"link.hsw";
    const std::string made = MakeSymbolicLink(link, c.relative ? u"real.hsw" : target, c.relative);
    ASSERT_EQ(made, "");

    std::u16string named = link;
    if (c.throughUnixZ) {
      const UnixNameOf unixNameOf = WineUnixNames();
      if (!unixNameOf) GTEST_SKIP() << "drive Z: is Wine's";
      std::string unixLink = UnixName(unixNameOf, link);
      for (char& ch : unixLink) {
        if (ch == '/') ch = '\\';
      }
      named = u"Z:" + std::u16string(unixLink.begin(), unixLink.end());
    }

    ASSERT_EQ(WriteFileReplacing(named, "9,8,7,6,5,4,3,2,1\r\n").error, std::nullopt);
    EXPECT_EQ(TempFolder::Read(target), "9,8,7,6,5,4,3,2,1\r\n")
        << "the file the link points at was not replaced";
    EXPECT_TRUE(StillLinks(link, target)) << "the link was replaced by a plain file";
    std::vector<std::u16string> linkFolder = links.Files();
    std::sort(linkFolder.begin(), linkFolder.end());
    const std::vector<std::u16string> expectedLinkFolder =
        c.otherFolder ? std::vector<std::u16string>{u"link.hsw"}
                      : std::vector<std::u16string>{u"link.hsw", u"real.hsw"};
    EXPECT_EQ(linkFolder, expectedLinkFolder) << "a temporary file was left behind";
    if (c.otherFolder) {
      EXPECT_EQ(targets.Files(), std::vector<std::u16string>{u"real.hsw"});
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Folders longer than MAX_PATH.

// A folder of exactly `length` characters under a fresh temporary folder, made and removed
// through \\?\ names, which the plain calls refuse past MAX_PATH.
class LongFolder {
 public:
  explicit LongFolder(std::size_t length) {
    std::u16string folder = base_.Path();
    while (folder.size() < length) {
      // Components of 100 characters at most, and never a last one left without room for a name.
      const std::size_t room = length - folder.size() - 1;
      const std::size_t part = room > 100 ? std::min<std::size_t>(100, room - 2) : room;
      folder += u"\\" + std::u16string(part, static_cast<wchar_t>(u'a' + parts_.size()));
      parts_.push_back(folder);
      CreateDirectoryW(WidePtr(Extended(folder)), nullptr);
    }
    path_ = folder;
  }
  LongFolder(const LongFolder&) = delete;
  LongFolder& operator=(const LongFolder&) = delete;
  ~LongFolder() {
    for (const std::u16string& name : Files()) {
      SetFileAttributesW(WidePtr(Extended(path_ + u"\\" + name)), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(WidePtr(Extended(path_ + u"\\" + name)));
    }
    for (auto part = parts_.rbegin(); part != parts_.rend(); ++part)
      RemoveDirectoryW(WidePtr(Extended(*part)));
  }

  static std::u16string Extended(const std::u16string& path) { return u"\\\\?\\" + path; }
  const std::u16string& Path() const { return path_; }

  std::vector<std::u16string> Files() const { return FileNamesIn(Extended(path_)); }

 private:
  TempFolder base_;
  std::vector<std::u16string> parts_;
  std::u16string path_;
};

TEST(WriteFileReplacing, SavesIntoAFolderOf300CharactersAndReadsItBack) {
  LongFolder folder(300);
  ASSERT_EQ(folder.Path().size(), 300u);
  ASSERT_NE(Attributes(LongFolder::Extended(folder.Path())), INVALID_FILE_ATTRIBUTES);
  const std::u16string file = folder.Path() + u"\\fade.hsw";

  // A new file, then the same one replaced, both named as the save dialog names them.
  for (const char* record : {"1,2,3,4,5,6,7,8,9\r\n", "9,8,7,6,5,4,3,2,1\r\n"}) {
    SCOPED_TRACE(record);
    ASSERT_EQ(WriteFileReplacing(file, record).error, std::nullopt);
    EXPECT_EQ(TempFolder::Read(LongFolder::Extended(file)), record);
    EXPECT_EQ(folder.Files(), std::vector<std::u16string>{u"fade.hsw"});
  }
  const auto records = LoadFadeFrom(nullptr, file);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ((*records)[0][0], 9);

  // A replacement that fails there cleans up after itself too.
  File held(
      CreateFileW(WidePtr(LongFolder::Extended(file)), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  EXPECT_TRUE(WriteFileReplacing(file, "0,0,0,0,0,0,0,0,0\r\n").error.has_value());
  held.Reset();
  EXPECT_EQ(TempFolder::Read(LongFolder::Extended(file)), "9,8,7,6,5,4,3,2,1\r\n");
  EXPECT_EQ(folder.Files(), std::vector<std::u16string>{u"fade.hsw"});
}

}  // namespace
}  // namespace huesway::win
