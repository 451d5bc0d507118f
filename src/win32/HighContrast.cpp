// The high-contrast question, through SPI_GETHIGHCONTRAST unless a test answers it.
#include "HighContrast.h"

#include <windows.h>

namespace huesway::win {
namespace {

bool AskTheSystem() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof(contrast);
  if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0)) return false;
  return (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

HighContrastQuery query = nullptr;

}  // namespace

bool HighContrastOn() { return query ? query() : AskTheSystem(); }

HighContrastQuery SetHighContrastQuery(HighContrastQuery replacement) {
  const HighContrastQuery previous = query;
  query = replacement;
  return previous;
}

}  // namespace huesway::win
