// The tool's status and both streams from one RunFadeTool call, for the tool's tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FadeTool.h"

namespace huesway {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

inline Result RunTool(const std::vector<std::string>& args, std::string_view input = "") {
  Result r;
  r.status = RunFadeTool(args, input, r.out, r.err);
  return r;
}

}  // namespace huesway
