// Selects the ids from the messages table with raw SQL.
auto rooms = db.rawQuery("SELECT id FROM messages");
