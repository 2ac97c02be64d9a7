// keeps the library non-empty until the first behaviour lands
