/*
 * Passes the beep on to host, which must be set first.
 */
#include "platform/sound.h"

#include "platform/host.h"

void Beep() {
  host->Beep();
}
