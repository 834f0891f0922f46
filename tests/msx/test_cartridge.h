// SPDX-License-Identifier: MIT
// test_cartridge.h - the MSX program the kroui-msx tests play, assembled here from its Z80
// instructions into a 16 KiB cartridge that C-BIOS starts (the "AB" header at 0x4000).
//
// With interrupts off it scans the keyboard matrix itself, over and over:
//  - the border (backdrop) shows the row of the first key held, colour row + 2, and the middle
//    of the picture its bit, colour bit + 2 (palette below); with no key held both show colour
//    10 (dark green), or 12 (grey) while its Caps lamp is on;
//  - with no key held, a line held on joystick port A (PSG register 14: up, down, left, right,
//    triggers A and B in bits 0 to 5) shows border colour 13 and its bit in the middle;
//  - each press of CAPS (row 6 bit 3) switches the Caps lamp, each press of カナ (row 6 bit 4)
//    the Kana lamp.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace msx_test {

// The palette the program sets: red, green, blue 0 to 7.
constexpr std::array<std::array<int, 3>, 16> palette = {{{0, 0, 0},
                                                         {0, 0, 0},
                                                         {7, 0, 0},
                                                         {0, 7, 0},
                                                         {0, 0, 7},
                                                         {7, 7, 0},
                                                         {0, 7, 7},
                                                         {7, 0, 7},
                                                         {7, 7, 7},
                                                         {3, 0, 0},
                                                         {0, 3, 0},
                                                         {0, 0, 3},
                                                         {3, 3, 3},
                                                         {7, 3, 0},
                                                         {3, 0, 7},
                                                         {0, 3, 7}}};
constexpr int idle_colour = 10, caps_idle_colour = 12, joystick_colour = 13;

// Just the Z80 we need, with labels resolved at the end.
class Assembler {
public:
    explicit Assembler(uint16_t origin) : origin_(origin) {}
    uint16_t here() const { return uint16_t(origin_ + bytes_.size()); }
    void label(const std::string& name) { labels_[name] = here(); }
    void bytes(std::initializer_list<int> values) {
        for (int value : values)
            bytes_.push_back(uint8_t(value));
    }
    void word(uint16_t value) { bytes({value & 0xFF, value >> 8}); }

    void di() { bytes({0xF3}); }
    void ld_sp(uint16_t value) { bytes({0x31}), word(value); }
    void ld_hl(uint16_t value) { bytes({0x21}), word(value); }
    void ld_hl(const std::string& target) { bytes({0x21}), absolute(target); }
    void ld_a(int value) { bytes({0x3E, value}); }
    void ld_b(int value) { bytes({0x06, value}); }
    void ld_c(int value) { bytes({0x0E, value}); }
    void ld_d(int value) { bytes({0x16, value}); }
    void ld_e(int value) { bytes({0x1E, value}); }
    void ld_a_from(uint16_t address) { bytes({0x3A}), word(address); }
    void ld_to_a(uint16_t address) { bytes({0x32}), word(address); }
    void out(int port) { bytes({0xD3, port}); } // out (port), a
    void in(int port) { bytes({0xDB, port}); }  // in a, (port)
    void out(int port, int value) { ld_a(value), out(port); }
    void otir(int port, int count) { ld_b(count), ld_c(port), bytes({0xED, 0xB3}); }
    void ld_b_a() { bytes({0x47}); }
    void ld_a_b() { bytes({0x78}); }
    void cp_b() { bytes({0xB8}); }
    void and_n(int value) { bytes({0xE6, value}); }
    void or_n(int value) { bytes({0xF6, value}); }
    void jr(const std::string& target) { bytes({0x18}), relative(target); }
    void jr_nz(const std::string& target) { bytes({0x20}), relative(target); }
    void jr_z(const std::string& target) { bytes({0x28}), relative(target); }
    void jr_c(const std::string& target) { bytes({0x38}), relative(target); }
    void jp(const std::string& target) { bytes({0xC3}), absolute(target); }

    std::vector<uint8_t> finish() {
        for (const auto& [at, target, is_relative] : fixes_) {
            const auto found = labels_.find(target);
            if (found == labels_.end())
                throw std::logic_error("no label " + target);
            if (is_relative) {
                const int distance = int(found->second) - int(origin_ + at + 1);
                if (distance < -128 || distance > 127)
                    throw std::logic_error("too far to " + target);
                bytes_[at] = uint8_t(distance);
            } else {
                bytes_[at] = uint8_t(found->second & 0xFF);
                bytes_[at + 1] = uint8_t(found->second >> 8);
            }
        }
        return bytes_;
    }

private:
    struct Fix {
        size_t at;
        std::string target;
        bool is_relative;
    };
    void relative(const std::string& target) {
        fixes_.push_back({bytes_.size(), target, true});
        bytes({0});
    }
    void absolute(const std::string& target) {
        fixes_.push_back({bytes_.size(), target, false});
        word(0);
    }

    uint16_t origin_;
    std::vector<uint8_t> bytes_;
    std::map<std::string, uint16_t> labels_;
    std::vector<Fix> fixes_;
};

inline std::vector<uint8_t> matrix_cartridge() {
    // The program's variables in page 3, which is RAM when C-BIOS starts a cartridge.
    constexpr uint16_t row6 = 0xE000, previous6 = 0xE001, caps = 0xE002, kana = 0xE003;
    // Ports: 0x98/0x99/0x9A the VDP's data, control and palette; 0xA0/0xA1 the PSG's register
    // and data (register 15 bit 7 is the Kana lamp, lit at 0, bit 6 selects joystick port B, bits
    // 0 to 3 hold the trigger pins high so that they can be read); 0xA9 the PPI's keyboard columns,
    // 0xAA its row select in bits 0-3 and the Caps lamp in bit 6, lit at 0.
    Assembler z(0x4000);
    z.bytes({'A', 'B'});
    z.word(0x4010); // start address
    z.bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});

    z.di();
    z.ld_sp(0xF000);
    z.bytes({0xAF}); // xor a
    for (uint16_t variable : {row6, previous6, caps, kana})
        z.ld_to_a(variable);
    z.in(0x99); // the control port's byte order starts afresh
    z.ld_hl("registers");
    z.otir(0x99, 22);
    z.out(0x99, 0x00), z.out(0x99, 0x90); // palette from entry 0
    z.ld_hl("palette");
    z.otir(0x9A, 32);
    z.out(0x99, 0x00), z.out(0x99, 0x40); // write VRAM from 0: 16 KiB of zeros
    z.ld_hl(0x4000);
    z.label("clear");
    z.bytes({0xAF, 0xD3, 0x98, 0x2B, 0x7C, 0xB5}); // xor a; out (98h),a; dec hl; ld a,h; or l
    z.jr_nz("clear");

    z.label("main");
    z.ld_b(0);           // row
    z.ld_d(idle_colour); // border
    z.ld_e(0);           // middle: 0 shows the border colour
    z.label("scan");
    z.in(0xAA);
    z.bytes({0xE6, 0xF0, 0xB0}); // and 0F0h; or b
    z.out(0xAA);
    z.in(0xA9);
    z.bytes({0x2F, 0x4F, 0x78, 0xFE, 6}); // cpl; ld c,a (held keys); ld a,b; cp 6
    z.jr_nz("not_six");
    z.bytes({0x79}), z.ld_to_a(row6); // ld a,c
    z.label("not_six");
    z.bytes({0x7B, 0xB7}); // ld a,e; or a: a key found already
    z.jr_nz("next");
    z.bytes({0x79, 0xB7}); // ld a,c; or a
    z.jr_z("next");
    z.bytes({0x78, 0xC6, 2, 0x57}); // ld a,b; add a,2; ld d,a
    z.ld_e(2);
    z.label("bits");
    z.bytes({0xCB, 0x19}); // rr c
    z.jr_c("next");
    z.bytes({0x1C}); // inc e
    z.jr("bits");
    z.label("next");
    z.bytes({0x04, 0x78, 0xFE, 11}); // inc b; ld a,b; cp 11
    z.jr_nz("scan");

    // No key held: joystick port A (register 15 bit 6, written below, selects port A).
    z.bytes({0x7B, 0xB7}); // ld a,e; or a
    z.jr_nz("no_stick");
    z.out(0xA0, 14);
    z.in(0xA2);
    z.bytes({0x2F, 0xE6, 0x3F, 0x4F}); // cpl; and 3Fh; ld c,a (held lines)
    z.jr_z("no_stick");
    z.ld_d(joystick_colour);
    z.ld_e(2);
    z.label("stick_bits");
    z.bytes({0xCB, 0x19}); // rr c
    z.jr_c("no_stick");
    z.bytes({0x1C}); // inc e
    z.jr("stick_bits");
    z.label("no_stick");

    // Lamps switch on each new press.
    z.ld_a_from(row6);
    z.bytes({0x4F}), z.ld_a_from(previous6);                 // ld c,a
    z.bytes({0x2F, 0xA1, 0x47, 0x79}), z.ld_to_a(previous6); // cpl; and c; ld b,a; ld a,c
    z.bytes({0xCB, 0x58});                                   // bit 3,b
    z.jr_z("no_caps");
    z.ld_a_from(caps), z.bytes({0xEE, 1}), z.ld_to_a(caps);
    z.label("no_caps");
    z.bytes({0xCB, 0x60}); // bit 4,b
    z.jr_z("no_kana");
    z.ld_a_from(kana), z.bytes({0xEE, 1}), z.ld_to_a(kana);
    z.label("no_kana");
    z.ld_a_from(caps);
    z.bytes({0x0F, 0x0F, 0xEE, 0x40, 0x4F}); // rrca; rrca; xor 40h; ld c,a
    z.in(0xAA);
    z.bytes({0xE6, 0xBF, 0xB1}); // and 0BFh; or c
    z.out(0xAA);
    z.out(0xA0, 15);
    z.ld_a_from(kana);
    z.bytes({0x0F, 0xEE, 0x80, 0xF6, 0x0F}); // rrca; xor 80h; or 0Fh: trigger pins high, read
    z.out(0xA1);

    // No key held: the idle colour tells the Caps lamp.
    z.bytes({0x7B, 0xB7}); // ld a,e; or a
    z.jr_nz("show");
    z.ld_a_from(caps);
    z.bytes({0xB7}); // or a
    z.jr_z("show");
    z.ld_d(caps_idle_colour);
    z.label("show");
    z.bytes({0x7A}), z.out(0x99), z.out(0x99, 0x87); // ld a,d; border into register 7
    z.out(0x99, 0x00), z.out(0x99, 0x60);            // VRAM 0x2000: colour of pattern 0
    z.bytes({0x7B}), z.out(0x98);                    // ld a,e
    z.jp("main");

    // Graphic 1, display on, no interrupts, tables at 0x1800 / 0x2000 / 0, sprites off.
    z.label("registers");
    z.bytes({0x00, 0x80, 0x40, 0x81, 0x06, 0x82, 0x80, 0x83, 0x00, 0x84, 0x36,
             0x85, 0x07, 0x86, 0x01, 0x87, 0x0A, 0x88, 0x00, 0x89, 0x00, 0x8E});
    z.label("palette");
    for (const auto& [r, g, b] : palette)
        z.bytes({(r << 4) | b, g});

    std::vector<uint8_t> rom = z.finish();
    rom.resize(0x4000, 0);
    return rom;
}

// A 16 KiB ROM that C-BIOS starts like a cartridge ("AB" at 0x4000): with interrupts off it
// reads the keyboard's row 8 and writes the drive control register (0x7FFD: bits 0-1 the drive,
// bit 7 the motor) whenever SPACE changes, so openMSX's drive lamp follows SPACE.
inline std::vector<uint8_t> drive_rom() {
    constexpr uint16_t previous = 0xE000, drive_control = 0x7FFD;
    constexpr int motor_on_drive_a = 0x80, motor_off = 0x00;
    Assembler z(0x4000);
    z.bytes({'A', 'B'});
    z.word(0x4010);
    z.bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    z.di();
    z.ld_sp(0xF000);
    z.ld_a(0xFF), z.ld_to_a(previous); // no write yet: the first pass writes
    z.label("loop");
    z.in(0xAA), z.and_n(0xF0), z.or_n(8), z.out(0xAA); // keyboard row 8
    z.in(0xA9), z.and_n(1);                            // bit 0, SPACE, is 0 while held
    z.ld_a(motor_off);                                 // (keeps the flags)
    z.jr_nz("chosen");
    z.ld_a(motor_on_drive_a);
    z.label("chosen");
    z.ld_b_a(), z.ld_a_from(previous), z.cp_b();
    z.jr_z("loop");
    z.ld_a_b(), z.ld_to_a(previous), z.ld_to_a(drive_control);
    z.jr("loop");
    std::vector<uint8_t> rom = z.finish();
    rom.resize(0x4000, 0);
    return rom;
}

} // namespace msx_test
