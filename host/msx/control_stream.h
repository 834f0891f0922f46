// SPDX-License-Identifier: MIT
// control_stream.h - openMSX's side of its control pipe, read as it arrives: replies to our
// commands, updates it was asked for and its log lines.
#pragma once

#include <functional>
#include <string>

typedef struct _GMarkupParseContext GMarkupParseContext;

namespace msx {

struct Message {
    enum class Kind { reply, update, log };
    Kind kind = Kind::log;
    bool ok = false;     // reply: result="ok"
    std::string type;    // update: led, setting, status, media, plug, ...
    std::string name;    // update: which led, setting, drive...
    std::string machine; // update: the machine it concerns, when it names one
    std::string level;   // log: info, warning, error
    std::string text;    // the element's text, entities resolved
};

class ControlStream {
public:
    explicit ControlStream(std::function<void(const Message&)> deliver);
    ~ControlStream();
    ControlStream(const ControlStream&) = delete;
    ControlStream& operator=(const ControlStream&) = delete;

    // Takes the next bytes, in any pieces; false (with the reason) once the stream is broken.
    bool feed(const char* bytes, size_t count, std::string& error);

private:
    struct Callbacks;
    std::function<void(const Message&)> deliver_;
    GMarkupParseContext* context_ = nullptr;
    int depth_ = 0;
    Message pending_;
    bool broken_ = false;
};

// The text of a command as openMSX reads it from the pipe.
std::string command_element(const std::string& tcl);

// `text` as one Tcl word that no character of it can end or change: a file name can never run
// a command. Empty when the text cannot travel on the pipe at all (not UTF-8, control
// characters).
std::string tcl_word(const std::string& text);

} // namespace msx
