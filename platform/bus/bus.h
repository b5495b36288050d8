// Window messages: the message shape, the in-process bus, and its cross-process server and client.
//
// How the pieces meet in a program with a Qt event loop (all on the user interface thread):
//   LocalBus& bus = vx::bus::local_bus();
//   bus.register_window("lexframe", frame_handler);
//   auto server = vx::bus::Server::open(bus, "lexframe");     // reachable by other processes
//   QSocketNotifier(server->watch_fd(), Read)  -> server->handle_ready()
//   QSocketNotifier(bus.notify_fd(), Read)     -> bus.dispatch_pending()
// A program without an event loop (a command-line client) only needs Client:
//   auto c = vx::bus::Client::connect_oldest("lexframe");
//   std::optional<Reply> r = c ? c->send(m) : std::nullopt;
#pragma once

#include "platform/bus/client.h"
#include "platform/bus/instances.h"
#include "platform/bus/local_bus.h"
#include "platform/bus/message.h"
#include "platform/bus/server.h"
