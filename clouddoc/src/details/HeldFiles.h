#pragma once

#include <string>

class HeldThings;
class QString;
class pb_prj_t_base_file;
class pb_prj_t_file;

// The project files the client holds (those its file lists showed and those
// it registered), each by its id within its project: a look after an
// unanswered registration never takes one of them for the new one (see
// CreatingRequest.h). One for the process.
HeldThings& heldFiles();
// Notes the files of the project as held.
void holdFiles(const QString& projectId, const pb_prj_t_file& list);
void holdFile(const QString& projectId, const pb_prj_t_base_file& file);
// What heldFiles() and a look know a file of the project by.
std::string heldFileKey(const QString& projectId, const pb_prj_t_base_file& file);
