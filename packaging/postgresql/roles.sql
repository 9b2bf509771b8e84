-- The two groups of logins a service organisation gives its people, run once by the owner of
-- the archive's database after the program has made its tables (valta9-cli archive migrate):
-- engineers add readings, viewers only read; neither may change or delete a reading.
-- Each person then gets a login of one group, e.g.
--   CREATE ROLE ivanov LOGIN IN ROLE valta9_engineers;  (password through \password, never here)
DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'valta9_engineers') THEN
        CREATE ROLE valta9_engineers NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'valta9_viewers') THEN
        CREATE ROLE valta9_viewers NOLOGIN;
    END IF;
END
$$;
GRANT USAGE ON SCHEMA public TO valta9_engineers, valta9_viewers;
GRANT SELECT ON ALL TABLES IN SCHEMA public TO valta9_engineers, valta9_viewers;
-- A reading, its dump and its overload records are only ever added.
GRANT INSERT ON dumps, readings, overloads TO valta9_engineers;
GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO valta9_engineers;
-- A crane's summary row is worked out again with every reading added to it.
GRANT INSERT, UPDATE ON crane_summaries TO valta9_engineers;
