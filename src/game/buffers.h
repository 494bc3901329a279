// The eight buffers: obtained once, in a fixed order, released once by `quit`.
#pragma once

void allocateBuffers();
void releaseBuffers();
