// How background jobs of the windows reach the GUI thread.
#pragma once

#include "platform/BackgroundJob.h"

// Queues each call on the application object's event loop: it outlives every window, so a
// worker may post after its window has gone (the job drops the call there). main waits for
// the workers before the application object goes.
TPostToOwner PostToGuiThread();
