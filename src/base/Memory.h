#pragma once

// Keeps memory the program frees for its own reuse instead of returning it to the
// system at once: loading and saving the results allocate and free a few megabytes
// each time, and fresh pages from the system cost more than the work done in them.
void KeepFreedMemory();
