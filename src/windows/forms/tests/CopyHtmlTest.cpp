// Copy also puts the markup on the clipboard as "HTML Format", for editors that paste rich text.
#include <string>
#include <string_view>

#include "Clipboard.h"
#include "MainWindowFixture.h"
#include "Text.h"

namespace huesway::win::formtest {
namespace {

std::string Utf8(std::u16string_view text) { return win::ToUtf8(text); }

// The offset a header line gives, or npos when the line is missing or not ten digits.
std::size_t HeaderOffset(const std::string& data, std::string_view name) {
  const std::string key = "\r\n" + std::string(name) + ":";
  const std::size_t at = data.find(key);
  if (at == std::string::npos) return std::string::npos;
  const std::string digits = data.substr(at + key.size(), 10);
  if (digits.size() != 10 || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::string::npos;
  if (data.compare(at + key.size() + 10, 2, "\r\n") != 0) return std::string::npos;
  return std::stoul(digits);
}

struct HtmlOnClipboard {
  ClipboardTextResult text;
  ClipboardBytesResult html;
};

HtmlOnClipboard ReadClipboard() {
  Clipboard clipboard(nullptr);
  return {clipboard.Text(), clipboard.Bytes(HtmlClipboardFormat())};
}

// The header's offsets, checked against the data they describe; returns the fragment.
std::string FragmentOf(const std::string& data) {
  EXPECT_EQ(data.rfind("Version:", 0), 0u) << data.substr(0, 40);
  const std::size_t startHtml = HeaderOffset(data, "StartHTML");
  const std::size_t endHtml = HeaderOffset(data, "EndHTML");
  const std::size_t startFragment = HeaderOffset(data, "StartFragment");
  const std::size_t endFragment = HeaderOffset(data, "EndFragment");
  EXPECT_NE(startHtml, std::string::npos);
  EXPECT_NE(startFragment, std::string::npos);
  if (startHtml == std::string::npos || startFragment == std::string::npos ||
      endFragment == std::string::npos || endHtml == std::string::npos) {
    return {};
  }
  EXPECT_EQ(endHtml, data.size());
  EXPECT_EQ(data.compare(startHtml, 6, "<html>"), 0) << data.substr(startHtml, 20);
  EXPECT_EQ(data.rfind("</html>"), endHtml - 7);
  constexpr std::string_view kStart = "<!--StartFragment-->";
  constexpr std::string_view kEnd = "<!--EndFragment-->";
  EXPECT_GE(startFragment, kStart.size());
  EXPECT_EQ(data.compare(startFragment - kStart.size(), kStart.size(), kStart), 0);
  EXPECT_EQ(data.compare(endFragment, kEnd.size(), kEnd), 0);
  EXPECT_LE(startFragment, endFragment);
  return data.substr(startFragment, endFragment - startFragment);
}

using CopyAsHtml = MainWindowTest;

TEST_F(CopyAsHtml, GeneratedAndHandEditedMarkupGoAsTextAndAsHtml) {
  struct Case {
    const char* what;
    bool generate;
    std::u16string text;
  };
  const Case cases[] = {
      {"generated, accents and a character beyond the basic plane", true, u"Grüße \U0001F600 <&>"},
      {"hand-edited, as it stands", false, u"<b>hand</b> edit, é\r\nsecond line"},
      {"empty box", false, u""},
  };
  Choose(main.fade1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::u16string markup = c.text;
    if (c.generate) {
      main.Text1.SetText(c.text);
      Click(main.Command1.Hwnd());
      markup = FadeText(PresetSettings(0), c.text, {});
    } else {
      main.Text2.SetText(c.text);
    }
    ASSERT_EQ(main.Text2.Text(), markup);
    ASSERT_TRUE(PutOnClipboard(u"before"));
    Click(main.Command2.Hwnd());
    const HtmlOnClipboard read = ReadClipboard();
    ASSERT_TRUE(read.text) << Narrow(*read.text.error);
    EXPECT_EQ(read.text.value, markup);
    ASSERT_TRUE(read.html) << Narrow(*read.html.error);
    EXPECT_EQ(FragmentOf(read.html.value), Utf8(markup));
  }
}

TEST(HtmlFormatData, OffsetsCountBytesOfTheUtf8Data) {
  for (const std::string& fragment :
       {std::string(), std::string("a"), Utf8(u"\U0001F600 é <Font Color=#FF0000>x</font>"),
        std::string(100000, 'm')}) {
    const std::string data = HtmlFormatData(fragment);
    EXPECT_EQ(FragmentOf(data), fragment);
  }
}

}  // namespace
}  // namespace huesway::win::formtest
