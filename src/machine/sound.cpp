/*
 * Passes the tone on to the host, which makes it.
 */
#include "machine/sound.h"

#include "machine/host.h"

void Beep() {
  host->Beep();
}
