// The callback that long work runs to let the window handle its pending messages.
#pragma once

#include <functional>

namespace huesway {

// One pass over the pending window messages. An empty pump is never called.
using EventPump = std::function<void()>;

}  // namespace huesway
