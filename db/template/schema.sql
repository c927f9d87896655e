-- Schema of a user's local database. The build turns this file into
-- UserData/data_template.db; each user's data.db starts as a copy of it.
--
-- Rows are written by the object-relational mapping as whole-row inserts or
-- insert-or-replace by key, so every keyed table declares its key as PRIMARY KEY
-- (or UNIQUE): without it a replace would add a second row. Keys are NOT NULL,
-- since SQLite would otherwise let any number of rows share a NULL key.
--
-- Dates kept as packed day numbers are INTEGER; date-times are written as text
-- ('YYYY-MM-DD HH:MM:SS[.mmm]'). User numbers are TEXT so they read back with
-- their exact digits, also above 2^31.

-- Address book: the signed-in user's contacts and cards. Friend entries are
-- copied in field by field from the backend's friend message, so every field
-- of that message has a column here.
CREATE TABLE tb_users (
    f_uin                 TEXT NOT NULL PRIMARY KEY,
    f_name                TEXT,
    f_phone               TEXT,
    group_id              INTEGER,
    state                 INTEGER,
    f_company             TEXT,
    f_company_type        TEXT,
    f_job_type            TEXT,
    f_province            TEXT,
    f_city                TEXT,
    f_remark              TEXT,
    f_msg                 TEXT,
    f_flag                INTEGER,
    f_group_id            TEXT,
    f_initial             TEXT,
    f_weight              INTEGER,
    f_name_pinyin         TEXT,
    f_name_pinyin_j       TEXT,
    f_remark_pinyin       TEXT,
    f_remark_pinyin_j     TEXT,
    f_add_time            INTEGER,
    f_validation_add_time INTEGER
);

-- Address book: local contact groups. The name is the key; the number is
-- handed out by the database (never reused, so users that still point at a
-- deleted group's number do not land in a new group).
CREATE TABLE tb_user_group (
    group_id   INTEGER PRIMARY KEY AUTOINCREMENT,
    group_name TEXT NOT NULL UNIQUE
);

-- Projects of the user. owner and state are written for a project created on
-- this machine and are not read back.
CREATE TABLE tb_projects (
    project_id       TEXT NOT NULL PRIMARY KEY,
    f_prj_name       TEXT,
    f_add_time       INTEGER,
    f_creater_uin    TEXT,
    f_prj_type       INTEGER,
    f_province       TEXT,
    f_city           TEXT,
    f_prj_address    TEXT,
    f_floor_area     REAL,
    f_jianzhu_danwei TEXT,
    f_shigong_danwei TEXT,
    f_fenbao_danwei  TEXT,
    f_jianli_danwei  TEXT,
    f_prj_end        INTEGER,
    f_prj_begin      INTEGER,
    f_member_count   INTEGER,
    owner            TEXT,
    state            INTEGER
);

-- Plans of a project (kept only locally).
CREATE TABLE tb_project_plans (
    project_id     TEXT,
    plan_id        TEXT NOT NULL PRIMARY KEY,
    plan_name      TEXT,
    plan_type      INTEGER,
    begin_date     INTEGER,
    end_date       INTEGER,
    creator        TEXT,
    enable_edit    INTEGER,
    enable_comment INTEGER,
    create_date    INTEGER
);

-- Tasks of a plan. A project task turned into a plan task brings its own
-- columns along (project id, status, kinds, position; its begin and end are
-- date-times then), so those columns are here as well.
CREATE TABLE tb_plan_tasks (
    plan_id          TEXT,
    f_task_id        TEXT NOT NULL PRIMARY KEY,
    f_task_desc      TEXT,
    f_task_begin     INTEGER,
    f_task_end       INTEGER,
    f_sponsor        TEXT,
    create_time      TEXT,
    wps              TEXT,
    f_prj_id         TEXT,
    f_task_status    INTEGER,
    f_task_desc_type INTEGER,
    f_task_type      INTEGER,
    f_position       TEXT
);

-- Tasks of a project, as the backend sends them.
CREATE TABLE tb_project_tasks (
    f_prj_id         TEXT,
    f_task_id        TEXT NOT NULL PRIMARY KEY,
    f_task_desc      TEXT,
    f_task_begin     TEXT,
    f_task_end       TEXT,
    f_sponsor        TEXT,
    create_time      TEXT,
    f_task_status    INTEGER,
    f_task_desc_type INTEGER,
    f_task_type      INTEGER,
    f_position       TEXT
);
-- A project's tasks are read and merged by project: without it every page of
-- a synchronised task list read the whole table.
CREATE INDEX tb_project_tasks_by_project ON tb_project_tasks (f_prj_id);

-- The users a task (plan or project task) is assigned to, one row each.
CREATE TABLE tb_task_members (
    f_task_id TEXT NOT NULL,
    user_id   TEXT NOT NULL,
    PRIMARY KEY (f_task_id, user_id)
);

-- The three tables below are written by hand: a project's rows are deleted
-- and inserted again as a whole, so they have no key of their own.
CREATE TABLE tb_project_members (
    project_id TEXT,
    f_uin      TEXT,
    f_phone    TEXT,
    f_name     TEXT,
    f_job_type TEXT
);

-- "proejct_event" is the column's name as stored files have it.
CREATE TABLE tb_project_milestones (
    project_id    TEXT,
    proejct_event TEXT,
    end_date      INTEGER
);

CREATE TABLE tb_project_calendars (
    project_id TEXT,
    "desc"     TEXT,
    begin_date INTEGER,
    end_date   INTEGER
);

-- Requests that make something on the backend (a work report, a task, a
-- project, a cloud file's record) sent without an answer, until a look at
-- what the backend holds tells whether they were carried out: the request
-- (base64 of its bytes), the earliest backend time (seconds since 1970) its
-- thing can carry, and the ids of the things like it, where it is looked for,
-- the program held then (each in base64, separated by spaces): all of them
-- where one id more marks them so, else only those from that time on. The
-- program keeps the newest hundred.
CREATE TABLE tb_unsettled_creations (
    request TEXT    NOT NULL PRIMARY KEY,
    since   INTEGER NOT NULL,
    held    TEXT    NOT NULL
);
