#pragma once
// The virtual printer as a printer destination: "pdf:FILE" or "png:FILE". The bytes of each
// printer job are collected; when the job ends they are laid on fresh sheets of US Letter, and
// the sheets are added to FILE: the PDF of every job of the session gets their pages after the
// earlier ones, or PNG pages at DEFAULT_PAPER_DPI are written after the earlier pages (FILE,
// then FILE's name with -2.png, -3.png, ...). Only the new sheets are inked and encoded. Each
// file is replaced whole, so that it is always complete, and a session's first pages take away
// the higher-numbered pages an earlier session left.
#include <cstdint>
#include <span>
#include <string>

#include "platform/paper.h"

// Lays the bytes of one job on sheets, handing each to the sink as it ends. Installed by the
// program; without one, jobs leave no sheets.
using PaperJobReader = void (*)(std::span<const std::uint8_t> job, const PaperSize& paper,
                                const SheetSink& sink);
void SetPaperJobReader(PaperJobReader reader);

bool IsPaperDestination(const std::string& destination);
// Makes the destination the current one (FILE taken as an absolute path now), or leaves the
// virtual printer when it is not a paper destination. The pages of an earlier one are dropped.
void SelectPaperDestination(const std::string& destination);
bool PaperDestinationSelected();

// The first byte of a job: 68 when FILE cannot be written (no such directory, a directory, no
// permission), else 0.
int OpenPaper();
// Adds bytes to the job; returns 0 or an error number like OpenPaper.
int SendToPaper(std::span<const std::uint8_t> bytes);
// Ends the job: a job that laid any dot adds its pages, and FILE is written again. Returns 0,
// 68 when FILE could not be written (it is then as it was, and the new pages are kept for the
// next job), or 7 when memory ran out while the sheets were inked (the pages inked by then are
// kept, the rest of the job is lost). Nothing happens when no job is open. Never throws.
int EndPaperJob();
