#pragma once

class ProviderContainer;

// What the core asks of the features and the shell, put together here: the arrival poller lists
// transfers through the transfer repository and polls the roles whose menu has the receiving
// list; the router asks the menus which role may open a page (their providers are defined in
// session_wiring.cpp).
//
// Ties what follows the session to the session's signals: the arrival poller starts at every
// sign-in and restore and stops when a sign-out starts, which also takes a code the user copied off
// the clipboard; the unread-chat counter is dropped once
// the sign-out has ended, so the next user starts from nothing. Call once per container, before
// anyone signs in.
void wireSessionFollowers(ProviderContainer &container);
