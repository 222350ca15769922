#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The Data Encryption Standard (FIPS 46-3) as plain functions, with a two-key
// triple-DES decryption over whole blocks. A schedule is 16 subkeys of two
// words each, in the combined form that the eight SP tables take; a key pair
// holds the encryption schedule followed by the decryption schedule.
using DesSchedule = std::array<std::uint32_t, 32>;
using DesKeyPair = std::array<std::uint32_t, 64>;
using DesHalves = std::array<std::uint32_t, 2>;

enum DesDirection { DesEncrypt = 0, DesDecrypt = 1 };

// PC-1, the left rotations and PC-2 into the caller's schedule (subkeys in
// reverse order to decrypt), so schedules on several threads never meet.
void desKeySchedule(std::span<const std::uint8_t, 8> key, DesDirection direction, DesSchedule &schedule);
void desMakeKeyPair(DesKeyPair &pair, std::span<const std::uint8_t, 8> key);
// The block as two big-endian 32-bit halves.
void desLoadBlock(std::span<const std::uint8_t, 8> block, DesHalves &halves);
// Initial permutation, the 16 iterations and the final permutation, in place.
void desRounds(DesHalves &halves, std::span<const std::uint32_t, 32> schedule);
void desEncryptBlock(const DesKeyPair &pair, std::span<std::uint8_t, 8> block);
void desDecryptBlock(const DesKeyPair &pair, std::span<std::uint8_t, 8> block);

// Two-key triple DES (K1 = key bytes 1-8, K2 = 9-16), deciphering every whole
// block of the input into the output at the same offset: decipher with K1,
// encipher with K2, decipher with K1. The output's bytes past the whole blocks
// are left as they are; input and output may be the same buffer.
void tripleDesDecrypt(const std::uint8_t *input, std::uint8_t *output, std::size_t length,
                      std::span<const std::uint8_t, 16> key);
