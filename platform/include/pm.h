// Our window system in one include: the window manager (pmwin.h), the
// window builder kit (gpf.h), the help manager (pmhelp.h), the base services
// (pmdos.h) and the backends (pmbackend.h). Drawing is gpi.h.
#pragma once
#include "gpf.h"
#include "gpi.h"
#include "pmbackend.h"
#include "pmdos.h"
#include "pmhelp.h"
#include "pmtypes.h"
#include "pmwin.h"
