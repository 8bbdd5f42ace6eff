/*
 * Defines the global host pointer, null until a host is set.
 */
#include "machine/host.h"

Host* host = nullptr;
