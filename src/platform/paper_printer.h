#pragma once
// The virtual printer as a printer destination: "pdf:FILE" or "png:FILE". The bytes of each
// printer job are collected; when the job ends they are laid on fresh sheets of US Letter, and
// FILE is written again with the sheets of every job of the session: a PDF of all of them, or
// PNG pages at DEFAULT_PAPER_DPI (FILE, then FILE's name with -2.png, -3.png, ...). Each file is
// replaced whole, so that it is always complete.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/paper.h"

// Lays the bytes of one job on sheets. Installed by the program; without one, jobs leave no
// sheets.
using PaperJobReader = std::vector<PaperSheet> (*)(std::span<const std::uint8_t> job,
                                                   const PaperSize& paper);
void SetPaperJobReader(PaperJobReader reader);

bool IsPaperDestination(const std::string& destination);
// Makes the destination the current one (FILE taken as an absolute path now), or leaves the
// virtual printer when it is not a paper destination. The sheets of an earlier one are dropped.
void SelectPaperDestination(const std::string& destination);
bool PaperDestinationSelected();

// The first byte of a job: 68 when FILE cannot be written (no such directory, a directory, no
// permission), else 0.
int OpenPaper();
// Adds bytes to the job; returns 0 or an error number like OpenPaper.
int SendToPaper(std::span<const std::uint8_t> bytes);
// Ends the job: a job that laid any dot adds its sheets, and FILE is written again. Returns 0,
// or 68 when FILE could not be written (it is then as it was, and the sheets are kept for the
// next job). Nothing happens when no job is open.
int EndPaperJob();
