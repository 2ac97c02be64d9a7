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
local n = 0

request = function()
  n = n % #bodies + 1
  return wrk.format("POST", paths[n],
    { ["Content-Type"] = "application/json", ["X-Partyline-App-Key"] = key }, bodies[n])
end

response = function(status, headers, body)
  if status ~= 200 then
    io.stderr:write("unexpected status " .. status .. ": " .. body .. "\n")
  end
end
