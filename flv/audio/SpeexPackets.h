// What Ogg Speex needs besides the FLV's Speex packets: the header and
// comment packets, made from what FLV fixes for Speex (16 kHz, mono,
// wideband), and the number of 20 ms frames in each packet, which the
// granule positions and the header's frames per packet count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace flv {

inline constexpr int kFlvSpeexRate = 16000;
inline constexpr int kSpeexWidebandFrameSamples = 320;
inline constexpr std::size_t kSpeexHeaderSize = 80;

// The 80-byte Speex header: "Speex   ", version, 16000 Hz, wideband mode,
// bitstream version 4, one channel, 320-sample frames, no extra headers.
std::vector<std::uint8_t> SpeexHeaderPacket(int framesPerPacket);

// A comment packet naming vendor, with no comments.
std::vector<std::uint8_t> SpeexCommentPacket(const std::string& vendor);

// The frames in a packet: narrowband frames, each with the wideband layers
// that follow it; in-band signalling is passed over and a terminator ends
// the packet. 0 for a packet that holds no valid frame.
int CountSpeexFrames(const std::uint8_t* data, std::size_t size);

// The packet cut into one packet a frame (each frame's bits moved to the
// start of a byte and closed as the encoder closes a packet), so that the
// header's frames per packet is 1 for every packet, whatever each FLV tag
// held: decoders that take the header's count at its word then read every
// frame. Empty when the packet holds no valid frame.
std::vector<std::vector<std::uint8_t>> SplitSpeexFrames(const std::uint8_t* data, std::size_t size);

} // namespace flv
