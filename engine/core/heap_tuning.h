// The heap's settings for a game loop. A frame allocates and frees the same large blocks
// every time (draw lists, instance data, the software GL's vertex and bin buffers); by
// default the C library hands such blocks back to the kernel at once and the next frame
// faults every page in again, which costs milliseconds a frame. Call once at start, from
// the main thread, before other threads run.
#pragma once

namespace sky {

// Keeps large freed blocks in the process for reuse. Does nothing where the C library has
// no such settings.
void TuneHeapForFrames();

}  // namespace sky
