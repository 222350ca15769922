/*
 * DES and two-key triple DES decryption on eight-byte blocks. desKeySchedule turns a key into 16
 * subkeys of two words each, in the packed form desRounds reads, and desMakeKeyPair keeps the
 * encrypting and decrypting schedules side by side. desRounds runs the initial permutation, 16
 * rounds and the final permutation on two 32-bit halves loaded big-endian. The S-box and P steps
 * of a round come from the kDesSp tables, built at compile time.
 */
#include "protocol/Des.h"

#include <bit>
#include <cstring>

namespace {

// The standard's tables, numbered from 1 as the standard numbers its bits
// (bit 1 is the most significant bit of the first byte).
constexpr std::uint8_t kDesPc1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                      10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                      63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                      14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr std::uint8_t kDesPc2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                      26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                      51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr std::uint8_t kDesRotations[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr std::uint8_t kDesP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr std::uint8_t kDesSBoxes[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}},
};

using DesSpTables = std::array<std::array<std::uint32_t, 64>, 8>;

// SP table k maps the six bits entering S-box k (first bit most significant)
// to that box's output passed through P, rotated left by one bit as the
// rounds keep both halves.
constexpr DesSpTables makeDesSpTables() {
  DesSpTables tables{};
  for (int box = 0; box < 8; ++box) {
    for (std::uint32_t in = 0; in < 64; ++in) {
      // The row is the outer two bits, first and last, and the column is the middle four: in = 33
      // (100001) gives row 3 and column 0.
      const int row = static_cast<int>(((in >> 4) & 2) | (in & 1));
      const int column = static_cast<int>((in >> 1) & 0xf);
      // Box 0's four output bits go to bits 31 to 28 and box 7's to bits 3 to 0, the order in
      // which P numbers them from the most significant bit.
      const std::uint32_t beforeP = std::uint32_t{kDesSBoxes[box][row][column]} << (28 - 4 * box);
      std::uint32_t afterP = 0;
      for (int bit = 0; bit < 32; ++bit) {
        // An entry of n takes bit n counted from 1 at the most significant end, so n = 1 reads bit
        // 31 and n = 32 reads bit 0, and sets output position bit.
        if ((beforeP >> (32 - kDesP[bit])) & 1) afterP |= 1u << (31 - bit);
      }
      tables[box][in] = std::rotl(afterP, 1);
    }
  }
  return tables;
}

constexpr DesSpTables kDesSp = makeDesSpTables();

// Each row of every S-box is a permutation of 0 to 15.
constexpr bool desSBoxRowsArePermutations() {
  for (const auto &box : kDesSBoxes) {
    for (const auto &row : box) {
      unsigned seen = 0;
      // A row holding all sixteen values sets all sixteen bits; a repeated value leaves some bit
      // clear and fails the check, so a bad S-box entry stops the build.
      for (std::uint8_t value : row) seen |= 1u << value;
      if (seen != 0xffff) return false;
    }
  }
  return true;
}
static_assert(desSBoxRowsArePermutations());

// Big-endian: bytes 01 02 03 04 load as 0x01020304, so the standard's bit 1 is bit 31 of the word.
std::uint32_t desLoadWord(const std::uint8_t *bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

void desStoreWord(std::uint32_t word, std::uint8_t *bytes) {
  bytes[0] = static_cast<std::uint8_t>(word >> 24);
  bytes[1] = static_cast<std::uint8_t>(word >> 16);
  bytes[2] = static_cast<std::uint8_t>(word >> 8);
  bytes[3] = static_cast<std::uint8_t>(word);
}

// One pass of a block through a schedule: load, rounds, store.
void desCrypt(std::span<const std::uint32_t, 32> schedule, std::span<std::uint8_t, 8> block) {
  DesHalves halves;
  desLoadBlock(block, halves);
  desRounds(halves, schedule);
  desStoreWord(halves[0], block.data());
  desStoreWord(halves[1], block.data() + 4);
}

}  // namespace

void desKeySchedule(std::span<const std::uint8_t, 8> key, DesDirection direction, DesSchedule &schedule) {
  // PC-1: the 56 key bits that count, parity bits left out.
  bool permuted[56];
  for (int bit = 0; bit < 56; ++bit) {
    const int from = kDesPc1[bit] - 1;
    permuted[bit] = (key[from >> 3] >> (7 - (from & 7))) & 1;
  }
  int rotation = 0;
  for (int round = 0; round < 16; ++round) {
    // rotation holds the running total, so each round rotates the PC-1 output afresh rather than
    // the previous round's halves.
    rotation += kDesRotations[round];
    // Both 28-bit halves rotated left by the rounds' total so far.
    bool rotated[56];
    for (int bit = 0; bit < 28; ++bit) {
      // Each half wraps within its own 28 bits: with rotation 2, position 27 takes bit 1 of its
      // half.
      rotated[bit] = permuted[(bit + rotation) % 28];
      rotated[bit + 28] = permuted[28 + (bit + rotation) % 28];
    }
    // PC-2: 48 bits, as two words of 24 (S-boxes 1-4, then 5-8).
    std::uint32_t raw[2] = {0, 0};
    for (int bit = 0; bit < 48; ++bit) {
      // Bit b of the PC-2 output goes to word b / 24 at position 23 - b % 24, so bits 0 to 23 fill
      // raw[0] from the top down and bits 24 to 47 fill raw[1].
      if (rotated[kDesPc2[bit] - 1]) raw[bit / 24] |= 1u << (23 - bit % 24);
    }
    // The combined form: the six bits of S-boxes 1, 3, 5, 7 in the bytes of
    // the first word and of 2, 4, 6, 8 in the second, as the rounds read them.
    const std::uint32_t first = ((raw[0] & 0x00fc0000) << 6) | ((raw[0] & 0x00000fc0) << 10) |
                                ((raw[1] & 0x00fc0000) >> 10) | ((raw[1] & 0x00000fc0) >> 6);
    const std::uint32_t second = ((raw[0] & 0x0003f000) << 12) | ((raw[0] & 0x0000003f) << 16) |
                                 ((raw[1] & 0x0003f000) >> 4) | (raw[1] & 0x0000003f);
    // Decryption uses the same subkeys in reverse order, so round 0's subkey lands in slot 15.
    const int slot = direction == DesDecrypt ? 15 - round : round;
    schedule[2 * slot] = first;
    schedule[2 * slot + 1] = second;
  }
}

void desMakeKeyPair(DesKeyPair &pair, std::span<const std::uint8_t, 8> key) {
  DesSchedule schedule;
  desKeySchedule(key, DesEncrypt, schedule);
  // The pair holds 64 words: the encrypting schedule in words 0 to 31 and the decrypting one in 32
  // to 63, which desEncryptBlock and desDecryptBlock pick out.
  std::memcpy(pair.data(), schedule.data(), sizeof schedule);
  desKeySchedule(key, DesDecrypt, schedule);
  std::memcpy(pair.data() + 32, schedule.data(), sizeof schedule);
}

void desLoadBlock(std::span<const std::uint8_t, 8> block, DesHalves &halves) {
  halves[0] = desLoadWord(block.data());
  halves[1] = desLoadWord(block.data() + 4);
}

void desRounds(DesHalves &halves, std::span<const std::uint32_t, 32> schedule) {
  std::uint32_t left = halves[0];
  std::uint32_t right = halves[1];
  std::uint32_t work;
  // The initial permutation as a sequence of bit-group swaps.
  work = ((left >> 4) ^ right) & 0x0f0f0f0f;
  right ^= work;
  left ^= work << 4;
  work = ((left >> 16) ^ right) & 0x0000ffff;
  right ^= work;
  left ^= work << 16;
  work = ((right >> 2) ^ left) & 0x33333333;
  left ^= work;
  right ^= work << 2;
  work = ((right >> 8) ^ left) & 0x00ff00ff;
  left ^= work;
  right ^= work << 8;
  // Both halves leave rotated left by one bit, the form the SP tables and the round function
  // expect.
  right = std::rotl(right, 1);
  work = (left ^ right) & 0xaaaaaaaa;
  left ^= work;
  right ^= work;
  left = std::rotl(left, 1);

  const auto f = [](std::uint32_t half, const std::uint32_t *subkey) {
    // With the half rotated left by one, the low six bits of each byte are already the expanded
    // inputs of S-boxes 2, 4, 6 and 8 (bits 5-0 are standard bits 28 to 32 and 1); a right
    // rotation by four lines up those of 1, 3, 5 and 7, so the expansion is never built.
    std::uint32_t in = std::rotr(half, 4) ^ subkey[0];
    std::uint32_t out = kDesSp[6][in & 0x3f] | kDesSp[4][(in >> 8) & 0x3f] | kDesSp[2][(in >> 16) & 0x3f] |
                        kDesSp[0][(in >> 24) & 0x3f];
    in = half ^ subkey[1];
    out |= kDesSp[7][in & 0x3f] | kDesSp[5][(in >> 8) & 0x3f] | kDesSp[3][(in >> 16) & 0x3f] |
           kDesSp[1][(in >> 24) & 0x3f];
    return out;
  };
  // Two rounds per pass, so the halves are never swapped: left takes one round and right the next,
  // and each subkey is two words, which gives the offsets 2 * round and 2 * round + 2.
  for (int round = 0; round < 16; round += 2) {
    left ^= f(right, schedule.data() + 2 * round);
    right ^= f(left, schedule.data() + 2 * round + 2);
  }

  // The final permutation undoes the initial one, the halves exchanged.
  right = std::rotr(right, 1);
  work = (left ^ right) & 0xaaaaaaaa;
  left ^= work;
  right ^= work;
  left = std::rotr(left, 1);
  work = ((left >> 8) ^ right) & 0x00ff00ff;
  right ^= work;
  left ^= work << 8;
  work = ((left >> 2) ^ right) & 0x33333333;
  right ^= work;
  left ^= work << 2;
  work = ((right >> 16) ^ left) & 0x0000ffff;
  left ^= work;
  right ^= work << 16;
  work = ((right >> 4) ^ left) & 0x0f0f0f0f;
  left ^= work;
  right ^= work << 4;
  // Writing right first stands in for the exchange after the last round, which the paired loop
  // never makes.
  halves[0] = right;
  halves[1] = left;
}

void desEncryptBlock(const DesKeyPair &pair, std::span<std::uint8_t, 8> block) {
  desCrypt(std::span<const std::uint32_t, 32>(pair.data(), 32), block);
}

void desDecryptBlock(const DesKeyPair &pair, std::span<std::uint8_t, 8> block) {
  desCrypt(std::span<const std::uint32_t, 32>(pair.data() + 32, 32), block);
}

void tripleDesDecrypt(const std::uint8_t *input, std::uint8_t *output, std::size_t length,
                      std::span<const std::uint8_t, 16> key) {
  // Fewer than eight bytes or a null pointer leave output untouched.
  if (length < 8 || input == nullptr || output == nullptr) return;
  DesKeyPair first;
  DesKeyPair second;
  desMakeKeyPair(first, key.first<8>());
  desMakeKeyPair(second, key.last<8>());
  // Only whole blocks are handled: with length 20, the blocks at 0 and 8 are decrypted and the
  // last four bytes of output are not written.
  for (std::size_t offset = 0; offset + 8 <= length; offset += 8) {
    std::array<std::uint8_t, 8> block;
    std::memcpy(block.data(), input + offset, 8);
    // Decrypt with the first half of the key, encrypt with the second, then decrypt with the first
    // again: each block is done on its own, with no chaining between blocks.
    desDecryptBlock(first, block);
    desEncryptBlock(second, block);
    desDecryptBlock(first, block);
    std::memcpy(output + offset, block.data(), 8);
  }
}
