/*
 * Builds the devices of the desktop run: one reader with a fixed identity, the caller's handshake
 * table, a fictional holder and a blank SIM slot, and two bystanders without the reader service.
 * Each call makes new objects held by shared pointers, so their plain settings can be changed
 * afterwards.
 */
#include "reader/simulated/SimulatedReaderSetup.h"

std::shared_ptr<SimulatedReader> makeDemoReader(const HandshakeTable &table) {
  auto reader = std::make_shared<SimulatedReader>();
  reader->identifier = QStringLiteral("00:11:22:33:44:55");
  // The name tells the agent that this reader writes no card, and still
  // begins with "KT" like the maker's readers.
  reader->peripheralName = QStringLiteral("KT8000-SIM");
  reader->advertisedName = QStringLiteral("KT8000-SIM");
  // Replaces the table the reader generates for itself, so its handshake answers come from the
  // caller's table.
  reader->table = table;

  // A fictional holder; the ID number only follows the layout (area, birth date, sequence, check).
  SimulatedReader::Card &card = reader->card;
  card.name = QStringLiteral("王小明");
  card.sexCode = QStringLiteral("1");
  card.nationCode = QStringLiteral("01");
  card.birthYear = QStringLiteral("1990");
  card.birthMonth = QStringLiteral("03");
  card.birthDay = QStringLiteral("07");
  card.address = QStringLiteral("广州市天河区示例大道100号");
  card.idNum = QStringLiteral("440106199003070132");
  card.signOffice = QStringLiteral("广州市公安局天河分局");
  card.effDate = QStringLiteral("20150101");
  card.expDate = QStringLiteral("20350101");
  card.photo = SimulatedReader::defaultPhoto();
  reader->cardPresent = true;

  reader->slot = SimulatedReader::Slot::Blank;
  reader->iccid = QByteArrayLiteral("89860000000000000017");
  reader->imsi2g = SimulatedReader::testImsiRecord();
  reader->imsi3g = SimulatedReader::testImsiRecord();
  return reader;
}

std::vector<std::shared_ptr<SimulatedReader>> makeDemoBystanders() {
  auto nameless = std::make_shared<SimulatedReader>();
  nameless->identifier = QStringLiteral("00:11:22:33:44:66");
  // With both names cleared the device is nameless.
  nameless->peripheralName.clear();
  nameless->advertisedName.clear();
  // Without the reader service only Device Information is listed, so a scan finds it but it has no
  // characteristics to write frames to.
  nameless->hasReaderService = false;
  // 200 ms here and 300 ms for the phone, against the reader's default 100 ms, spread out when the
  // three are advertised.
  nameless->advertiseDelayMs = 200;

  auto phone = std::make_shared<SimulatedReader>();
  phone->identifier = QStringLiteral("00:11:22:33:44:77");
  phone->peripheralName = QStringLiteral("Agent Phone");
  phone->advertisedName = QStringLiteral("Agent Phone");
  phone->hasReaderService = false;
  phone->advertiseDelayMs = 300;
  return {nameless, phone};
}
