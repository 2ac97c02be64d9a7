-- wrk script: the ranking board's read queries in turn (top 30, rank count, neighbour window,
-- own record by objectId, as the board reads it), against a board seeded by service_http_wrk.sh.
-- The app key comes from the environment variable APP_KEY, the record's id from OWN_ID.
local key = os.getenv("APP_KEY")
local own = os.getenv("OWN_ID")
local bodies = {
  '{"order":{"field":"score","direction":"descending"},"limit":30}',
  '{"field":"score","greaterThan":50000}',
  '{"order":{"field":"score","direction":"descending"},"skip":994,"limit":10}',
  '{"where":[{"field":"objectId","equalTo":"' .. own .. '"}],"skip":0}',
}
local paths = {
  "/v1/classes/HiScore/find",
  "/v1/classes/HiScore/count",
  "/v1/classes/HiScore/find",
  "/v1/classes/HiScore/find",
}
local requests = {}
local n = 0

-- The requests are formatted once per wrk thread, and there is no response() callback (which
-- makes wrk hand every answer's head and body to Lua): both cost the load generator CPU, which
-- then limits what a run can show; the bytes on the wire are the same. wrk counts answers that
-- are not 2xx itself, and service_http_wrk.sh fails a run that has any.
init = function(args)
  for i = 1, #bodies do
    requests[i] = wrk.format("POST", paths[i],
      { ["Content-Type"] = "application/json", ["X-Partyline-App-Key"] = key }, bodies[i])
  end
end

request = function()
  n = n % #requests + 1
  return requests[n]
end
