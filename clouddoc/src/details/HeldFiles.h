#pragma once

class HeldThings;
class pb_prj_t_base_file;
class pb_prj_t_file;

// The project files the client holds (those its file lists showed and those
// it registered): a look after an unanswered registration never takes one of
// them for the new one (see CreatingRequest.h). One for the process.
HeldThings& heldFiles();
// Notes the files as held.
void holdFiles(const pb_prj_t_file& list);
void holdFile(const pb_prj_t_base_file& file);
