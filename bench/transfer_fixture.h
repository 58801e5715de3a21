#pragma once

#include <string>

// A list reply of `count` transfers as the server sends it: {"success":true,"data":{"transactions":[...],...}},
// each record in the shape the backend's transfer view writes (every optional key the view can give).
std::string transferListReply(int count);
