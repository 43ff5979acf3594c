// The built-in catalogue of 59 unit pairs in twelve categories, and the pull-down menu
// through which each category offers its pairs to the conversion dialog.
#pragma once

#include <cstdint>
#include <span>

#include "app/Dialog.h"

namespace daltrove {

// One row of a category's pull-down: the menu item and the pair it converts.
struct UnitPair {
  uint8_t no;                // row number in its menu, from 1
  const char* label;         // menu label; "\035" is the double arrow, "\370" the degree
  uint8_t chars;             // the label's length
  uint8_t hotPos;            // 1-based place of the hot-key character in the label
  uint8_t row;               // screen row of the item
  uint8_t up;                // row number that Up moves to
  uint8_t down;              // row number that Down moves to
  const char* hint;          // hint line, without its full stop
  const char* imperialUnit;  // display name of the imperial unit
  const char* metricUnit;    // display name of the metric unit
  ConversionMode mode;       // how the pair converts
  Real factor;               // the pair's constant
};

// One category's pull-down: where it stands and which rows it holds.
struct CategoryMenu {
  const char* name;    // the category's label on the bar
  uint8_t barEntry;    // its item number on the category bar
  uint8_t labelWidth;  // length of its longest label
  uint8_t left;        // window interior, columns and rows from 1
  uint8_t top;
  uint8_t right;
  uint8_t bottom;
  uint8_t column;                   // screen column of every item (its leading space)
  std::span<const UnitPair> pairs;  // the rows, in menu order
};

// The twelve categories in bar order.
extern const std::span<const CategoryMenu> Categories;

// Builds the category's pull-down under the bar, runs it until Esc (or Left or Right,
// which hand over to the neighbouring category), and removes it.
void RunPairMenu(const CategoryMenu& category);

void LengthMenu();
void MassMenu();
void AreaMenu();
void VolumeMenu();
void FluidVolumeMenu();
void ForceMenu();
void PressureMenu();
void VelocityMenu();
void TemperatureMenu();
void EnergyMenu();
void PowerMenu();
void FuelUseMenu();

}  // namespace daltrove
