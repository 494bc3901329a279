// The white upper panel rolling down from under the roller bar.
#pragma once

void playOpeningWipe();
