// SPDX-License-Identifier: MIT
#include "control_stream.h"

#include <cstring>
#include <glib.h>

namespace msx {

// Reads a control stream as it arrives and prepares commands for the other direction. feed hands
// bytes to GLib's parser, whose callbacks run inside that call: an element opened at depth 2
// starts pending_, its text is appended, and its end passes the message to deliver_. Depth and
// pending message live in the stream, so one element may span several calls. The first parse error
// ends the stream for good.
struct ControlStream::Callbacks {
    static ControlStream* self(gpointer data) { return static_cast<ControlStream*>(data); }

    static void start(GMarkupParseContext*, const gchar* element, const gchar** names,
                      const gchar** values, gpointer data, GError**) {
        ControlStream* stream = self(data);
        // The outermost element makes the depth 1, a reply inside it 2, and a tag within that
        // reply 3, which leaves the pending message untouched.
        if (++stream->depth_ != 2)
            return; // the outer <openmsx-output>, or something nested we do not know
        Message message;
        if (std::strcmp(element, "reply") == 0)
            message.kind = Message::Kind::reply;
        else if (std::strcmp(element, "update") == 0)
            message.kind = Message::Kind::update;
        else
            message.kind = Message::Kind::log;
        for (int i = 0; names[i] != nullptr; ++i) {
            const std::string name = names[i];
            if (name == "result")
                message.ok = std::strcmp(values[i], "ok") == 0;
            else if (name == "type")
                message.type = values[i];
            else if (name == "name")
                message.name = values[i];
            else if (name == "machine")
                message.machine = values[i];
            else if (name == "level")
                message.level = values[i];
        }
        stream->pending_ = std::move(message);
    }

    static void end(GMarkupParseContext*, const gchar*, gpointer data, GError**) {
        ControlStream* stream = self(data);
        // The depth is compared before it drops, so the end of a nested tag, going from 3 to 2,
        // delivers nothing.
        if (stream->depth_-- == 2)
            stream->deliver_(stream->pending_);
    }

    static void text(GMarkupParseContext*, const gchar* text, gsize length, gpointer data,
                     GError**) {
        ControlStream* stream = self(data);
        // GLib may hand over an element's text in several pieces without a terminator, hence
        // appending by length.
        if (stream->depth_ == 2)
            stream->pending_.text.append(text, length);
    }
};

ControlStream::ControlStream(std::function<void(const Message&)> deliver)
    : deliver_(std::move(deliver)) {
    // Static because the parse context keeps a pointer to this table for as long as it lives.
    static const GMarkupParser parser = {Callbacks::start, Callbacks::end, Callbacks::text, nullptr,
                                         nullptr};
    context_ = g_markup_parse_context_new(&parser, GMarkupParseFlags(0), this, nullptr);
}

ControlStream::~ControlStream() {
    g_markup_parse_context_free(context_);
}

bool ControlStream::feed(const char* bytes, size_t count, std::string& error) {
    if (broken_) {
        error = "the control stream broke earlier";
        return false;
    }
    GError* failure = nullptr;
    if (!g_markup_parse_context_parse(context_, bytes, gssize(count), &failure)) {
        broken_ = true;
        error = failure ? failure->message : "unreadable control stream";
        g_clear_error(&failure);
        return false;
    }
    return true;
}

std::string command_element(const std::string& tcl) {
    gchar* escaped = g_markup_escape_text(tcl.c_str(), gssize(tcl.size()));
    std::string element = std::string("<command>") + escaped + "</command>\n";
    g_free(escaped);
    return element;
}

std::string tcl_word(const std::string& text) {
    if (!g_utf8_validate(text.c_str(), gssize(text.size()), nullptr))
        return {};
    std::string word = "\"";
    for (const char c : text) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return {};
        // Inside double quotes Tcl substitutes only after these, and the quote ends the word.
        if (c == '\\' || c == '$' || c == '[' || c == ']' || c == '"')
            word += '\\';
        word += c;
    }
    // Empty text yields a pair of quotes, which keeps it distinct from the empty string returned
    // on refusal.
    return word + "\"";
}

} // namespace msx
