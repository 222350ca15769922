#pragma once

// Registers the campus broadband screens by name: the campus order screen
// ("VixSchoolViewController") and the work-order query ("SchoolBandQueryVC").
void registerCampusScreens();
