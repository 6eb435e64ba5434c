#pragma once
// The help viewer for a host application.
//
// A host application keeps one Runtime for its run, over a Console (on the
// terminal, a TerminalBackend) and the WorkAreas, and
//
//   1. fills rt.settings (HPATH, MONO, EXPLODE, EXPL_IN, EXPL_DL, SHADOW),
//      for instance with read_help_options from its command line;
//   2. calls LDHELPMU(rt, false) once before the help key is first used: it
//      loads the palette (rt.display) and the topic index (rt.index:
//      NO_PAGES, NO_TOPICS, ST_REC, TOPIC) of HPATH + "help.dat";
//   3. binds F1 to HELP with bind_help_key(rt) and keeps it bound;
//   4. sets rt.HLP_VAR to the context key of what the user is doing, the
//      key the developer also wrote into the heading line of the topic that
//      fits (columns 39 to 72 of a "#$$" line of HELP.TXT).
//
// F1 pressed while the console waits for a key (Console::wait_key) then
// shows that topic, or the topic menu when none holds the key, and gives
// the host its screen, colours, cursor and work areas back on Esc.
//
//   auto terminal = tipsmith::TerminalBackend::open(&error);
//   tipsmith::Console con(*terminal);
//   tipsmith::WorkAreas areas;
//   tipsmith::Runtime rt(con, areas);
//   rt.settings = tipsmith::read_help_options(words, con.ISCOLOR());
//   tipsmith::LDHELPMU(rt, false);
//   tipsmith::bind_help_key(rt);
//   rt.HLP_VAR = "CUST_ID";
//   int key = con.wait_key();  // F1 shows help and the wait goes on
//
// This header gives the host just that: the console it draws on with its
// terminal backend and key codes, the work areas, the Runtime, and the four
// calls of viewer/host.h. The viewer's own parts (the help entry, the topic
// index and menu, the page display) are not part of the contract.
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/console/terminal_backend.h"
#include "platform/tables/work_areas.h"
#include "runtime/runtime.h"
#include "viewer/host.h"
