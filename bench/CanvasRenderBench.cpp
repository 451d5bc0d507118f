// The preview's render of the longest markup onto the real picture-box canvas, under Wine.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <iterator>
#include <string>
#include <string_view>

#include "FadeText.h"
#include "Form.h"
#include "MessageLoop.h"
#include "PictureBox.h"
#include "RenderPreview.h"

namespace {

using namespace huesway;
using namespace huesway::win;

// A form holding a preview strip of the main window's size.
class PreviewForm : public Form {
 public:
  PreviewForm()
      : Form(FormDesign{u"Preview bench", BorderStyle::FixedSingle, 3990, 600, {u"Small Fonts", 6.75f}}),
        strip(*this, {120, 120, 3735, 330}, {0x000000, {}, u""}) {}
  PictureBox strip;
};

std::u16string LongestMarkup() {
  std::u16string text;
  const std::u16string_view words = u"Text To Fade... ";
  while (text.size() < huesway::kMaxFadeTextUnits) text.push_back(words[text.size() % words.size()]);
  return FadeText(kPresets[0].settings, text, {});
}

void BM_RenderPreviewOnPictureBox(benchmark::State& state) {
  PreviewForm form;
  form.Show();
  DoEvents();
  const std::u16string markup = LongestMarkup();
  for (auto _ : state) {
    RenderPreview(form.strip, markup, DoEvents);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * markup.size() * sizeof(char16_t)));
  form.Unload();
}
BENCHMARK(BM_RenderPreviewOnPictureBox)->Unit(benchmark::kMillisecond);

// The longest fade of one script's words onto the strip: Latin takes the path of characters
// drawn one by one, right-to-left and complex scripts the whole line's, CJK and lone emoji
// the first again (they need no shaping).
struct ScriptSample {
  const char* name;
  std::u16string_view words;
};
constexpr ScriptSample kScripts[] = {
    {"Latin", u"Text To Fade... "},
    {"Arabic", u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "},
    {"Hebrew", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "},
    {"Devanagari", u"\u0939\u093F\u0928\u094D\u0926\u0940 \u0928\u092E\u0938\u094D\u0924\u0947 "},
    {"Thai", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E0A\u0E32\u0E27\u0E42\u0E25\u0E01 "},
    {"CJK", u"\u4F60\u597D\u4E16\u754C\u6587\u5B57 "},
    {"Emoji", u"\U0001F600\U0001F468\u200D\U0001F469\u200D\U0001F467 "},
};

void BM_RenderPreviewOfScript(benchmark::State& state) {
  const ScriptSample& script = kScripts[state.range(0)];
  std::u16string text;
  while (text.size() + script.words.size() <= kMaxFadeTextUnits) text += script.words;
  text.append(script.words.substr(0, kMaxFadeTextUnits - text.size()));
  // A cut pair at the end would be a lone half: the text ends before it.
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
  const std::u16string markup = FadeText(kPresets[0].settings, text, {});
  PreviewForm form;
  form.Show();
  DoEvents();
  for (auto _ : state) {
    RenderPreview(form.strip, markup, DoEvents);
  }
  state.SetLabel(script.name);
  state.counters["chars"] = static_cast<double>(text.size());
  form.Unload();
}
BENCHMARK(BM_RenderPreviewOfScript)->DenseRange(0, std::size(kScripts) - 1)->Unit(benchmark::kMillisecond);

// The same canvas with its reach hidden, so that every character is drawn and measured: what
// the skipping saves.
class EveryCharacter : public Canvas {
 public:
  explicit EveryCharacter(Canvas& inner) : inner_(inner) {}
  ScaleUnit ScaleMode() const override { return inner_.ScaleMode(); }
  void SetScaleMode(ScaleUnit mode) override { inner_.SetScaleMode(mode); }
  void SetFontName(std::u16string_view name) override { inner_.SetFontName(name); }
  void SetFontSize(float points) override { inner_.SetFontSize(points); }
  void SetFontBold(bool on) override { inner_.SetFontBold(on); }
  void SetFontItalic(bool on) override { inner_.SetFontItalic(on); }
  void SetFontUnderline(bool on) override { inner_.SetFontUnderline(on); }
  void SetFontStrikethru(bool on) override { inner_.SetFontStrikethru(on); }
  void SetAutoRedraw(bool on) override { inner_.SetAutoRedraw(on); }
  void SetForeColor(std::uint32_t color) override { inner_.SetForeColor(color); }
  void Cls() override { inner_.Cls(); }
  void SetCurrentX(float x) override { inner_.SetCurrentX(x); }
  void SetCurrentY(float y) override { inner_.SetCurrentY(y); }
  void Print(std::u16string_view text) override { inner_.Print(text); }
  float TextWidth(std::u16string_view text) override { return inner_.TextWidth(text); }
  bool IsSimple(std::u16string_view character) override { return inner_.IsSimple(character); }
  void PrintLine(std::u16string_view text, std::span<const TextSpan> spans) override {
    inner_.PrintLine(text, spans);
  }

 private:
  Canvas& inner_;
};

void BM_RenderPreviewDrawingEveryCharacter(benchmark::State& state) {
  PreviewForm form;
  form.Show();
  DoEvents();
  EveryCharacter canvas(form.strip);
  const std::u16string markup = LongestMarkup();
  for (auto _ : state) {
    RenderPreview(canvas, markup, DoEvents);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * markup.size() * sizeof(char16_t)));
  form.Unload();
}
BENCHMARK(BM_RenderPreviewDrawingEveryCharacter)->Unit(benchmark::kMillisecond);

}  // namespace
