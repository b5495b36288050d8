// Window messages: the message shape, the in-process bus, and its cross-process server and client.
#pragma once

#include "platform/bus/client.h"
#include "platform/bus/instances.h"
#include "platform/bus/local_bus.h"
#include "platform/bus/message.h"
#include "platform/bus/server.h"
