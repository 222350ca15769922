#pragma once

// Where an outside service is reached: the in-app stand-in by default, or a
// replacement that a test (or a real SDK binding) puts in its place.
template <class Service, class StandIn>
class ServiceSlot {
 public:
  static Service &current() {
    if (Service *service = replacement()) return *service;
    static StandIn standIn;
    return standIn;
  }
  // Not owned; nullptr restores the stand-in.
  static void setCurrent(Service *service) { replacement() = service; }

 private:
  static Service *&replacement() {
    static Service *service = nullptr;
    return service;
  }
};
