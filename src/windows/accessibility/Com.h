// COM for the accessible objects: they are marshalled to clients in other processes.
#pragma once

namespace huesway::win {

// Joins the calling thread to a single-threaded apartment once; later calls do nothing.
void EnsureComOnThisThread();

}  // namespace huesway::win
